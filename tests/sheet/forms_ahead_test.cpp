// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of sights by body, time and Hs with their almanac worked on
// threads, the lines read ahead: the output is the one of a single thread,
// byte for byte, and a line piped in is answered before the next is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"

namespace {

using tohlu::sheet::BatchCounts;
using tohlu::sheet::BatchOptions;
using tohlu::sheet::BatchOutput;
using tohlu::sheet::LineReader;
using tohlu::sheet::Output;

struct BatchRun {
    BatchCounts counts;
    std::string out, err;
};

BatchRun RunOn(const std::string& input, BatchOptions options)
{
    BatchRun run;
    LineReader in(input);
    Output out(run.out), err(run.err);
    run.counts = tohlu::sheet::RunBatch(in, options, out, err);
    return run;
}

const std::string kDr = ",8,15,N,62,30,W";

// Every kind of body over the files' years, the same hour for some, lines
// refused by the form (a date the files lack, Aries, a bad UT) and by the
// batch (a line of too few fields), blank and comment lines; then a header
// in another order, whose lines the threads first read in the old one.
std::string Voyage()
{
    std::string file =
        "Body,Date,UT,Hs,IE,HE,Limb,Fix,Course,Speed,LDeg,LMin,LName,LoDeg,LoMin,"
        "LoName\n";
    const char* sights[] = {
        "Sun,2026-12-26,14:23:05,27 15.9,2.0,3,L,a,90,6",
        "Moon,2026-12-26,14:40:00,35 10.0,,3,U,a,90,6",
        "Venus,2026-12-26,15:01:30,20 05.5,,3,,a,90,6",
        "Sirius,2026-12-26,15:10:00,40 00.0,,3,,,,",
        "Mars,1850-03-01,06:00:00,30 00.0,,12 ft,,,,",
        "Jupiter,2399-11-30,23:59:59,45 30.0,-1.5,3,,,,",
        "Saturn,1990-06-15,02:30:00,25 00.0,,3,,b,,",
        "Polaris,1990-06-15,02:45:00,30 00.0,,3,,b,,",
        "Canopus,1990-06-15,03:00:00,50 00.0,,3,,b,,",
        "Sun,1700-01-01,12:00:00,30 00.0,,3,,,,",
        "Aries,2026-12-26,14:23:05,27 15.9,,3,,,,",
        "Sun,2026-12-26,25:00:00,27 15.9,,3,,,,",
        "Moon,2026-12-27,00:00:00,50 00.0,,3,L,,,",
        "Kaus Aust.,2026-12-27,05:00:00,20 00.0,,3,,,,",
    };
    for (int round = 0; round < 3; ++round)
        for (const char* s : sights) file += std::string(s) + kDr + "\n";
    file += "\n# the second leg\n1,2\n";
    file += "LoName,LoMin,LoDeg,LName,LMin,LDeg,Speed,Course,Fix,Limb,HE,IE,Hs,UT,Date,Body\n";
    for (const char* s : sights) {
        std::string line = std::string(s) + kDr, reversed;
        for (std::size_t end = line.size(); end != std::string::npos;) {
            const std::size_t comma = line.rfind(',', end - 1);
            const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
            reversed += (reversed.empty() ? "" : ",") + line.substr(begin, end - begin);
            end = comma == std::string::npos || comma == 0 ? std::string::npos : comma;
        }
        file += reversed + "\n";
    }
    return file;
}

// A class: students give the same sights (each worked once), one after
// another and again further down, marked with the exact column.
std::string Class()
{
    std::string file = "Name,Body,Date,UT,Hs,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName,GHA,Hc\n";
    const char* sights[] = {
        "Sun,2026-12-26,14:23:05,27 15.9,3,L",
        "Venus,2026-12-26,15:01:30,20 05.5,3,",
        "Moon,2026-12-26,14:40:00,35 10.0,3,U",
    };
    for (int round = 0; round < 2; ++round)
        for (const char* s : sights)
            for (const char* student : {"Ann", "Bob", "Cid"})
                file += std::string(student) + "," + s + kDr + ",35 37.5,27 30\n";
    return file;
}

// A hundred sights of a watch, then each again between new ones: some are
// worked again once the memo of forms has let them go, others taken from it.
std::string Watches()
{
    std::string file = "Body,Date,UT,Hs,HE,LDeg,LMin,LName,LoDeg,LoMin,LoName\n";
    const auto sight = [](int watch, int minute) {
        return "Sun,2026-12-2" + std::to_string(watch) + "," + std::to_string(10 + minute / 60) +
               ":" + std::to_string(10 + minute % 50) + ":00,27 15.9,3" + kDr + "\n";
    };
    for (int i = 0; i < 100; ++i) file += sight(1, i);
    for (int i = 0; i < 100; ++i) file += sight(1, i) + sight(2, i);
    return file;
}

TEST(FormsAhead, TheOutputOfOneThread)
{
    const struct {
        const char* name;
        std::string file;
    } files[] = {{"voyage", Voyage()}, {"class", Class()}, {"watches", Watches()}};
    for (const auto& f : files) {
        for (const BatchOutput output : {BatchOutput::Summary, BatchOutput::Worksheets}) {
            BatchOptions options;
            options.output = output;
            options.totals = output == BatchOutput::Summary;
            const BatchRun alone = RunOn(f.file, options);
            ASSERT_GT(alone.counts.sights, 10) << f.name << alone.err;
            for (const unsigned threads : {2u, 3u, 4u, 16u}) {
                options.threads = threads;
                const BatchRun run = RunOn(f.file, options);
                EXPECT_EQ(run.out, alone.out) << f.name << " threads " << threads;
                EXPECT_EQ(run.err, alone.err) << f.name << " threads " << threads;
                EXPECT_EQ(run.counts.sights, alone.counts.sights);
                EXPECT_EQ(run.counts.refused, alone.counts.refused);
                EXPECT_EQ(run.counts.endedEarly, alone.counts.endedEarly);
            }
        }
    }
    // A line that ends the run ends it there, with the lines after it read
    // ahead and not reduced.
    BatchOptions options;
    options.output = BatchOutput::Summary;
    const std::string ended = Class() + "Name,Body,Date,LDeg\n" + Class();
    const BatchRun alone = RunOn(ended, options);
    options.threads = 4;
    const BatchRun run = RunOn(ended, options);
    EXPECT_TRUE(alone.counts.endedEarly);
    EXPECT_EQ(run.out, alone.out);
    EXPECT_EQ(run.err, alone.err);
    EXPECT_EQ(run.counts.endedEarly, alone.counts.endedEarly);
}

// Text from a pipe: what the batch says of a line comes before the next line
// is written, so a line typed or piped in is never kept waiting for more.
TEST(FormsAhead, ALinePipedInIsAnsweredAtOnce)
{
    int input[2], said[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(said), 0);
    BatchRun run;
    std::thread batch([&] {
        LineReader in(input[0]);
        Output out(run.out), err(said[1]);
        err.SetUnbuffered();
        BatchOptions options;
        options.output = BatchOutput::Summary;
        options.threads = 4;
        run.counts = tohlu::sheet::RunBatch(in, options, out, err);
        close(said[1]);
    });
    const auto write = [&](const std::string& text) {
        ASSERT_EQ(::write(input[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    // What the batch has said, once it says the words, or within the time.
    std::string told;
    const auto says = [&](const std::string& words) {
        while (told.find(words) == std::string::npos) {
            pollfd p{said[0], POLLIN, 0};
            if (poll(&p, 1, 20000) != 1) return false;
            char text[512];
            const ssize_t got = read(said[0], text, sizeof text);
            if (got <= 0) return false;
            told.append(text, static_cast<std::size_t>(got));
        }
        return true;
    };
    write(
        "Body,Date,UT,Hs,HE,LDeg,LMin,LName,LoDeg,LoMin,LoName\n"
        "Sun,2026-12-26,14:23:05,27 15.9,3" +
        kDr + "\nSun,2026-1-26,14:23:05,27 15.9,3" + kDr + "\n");
    EXPECT_TRUE(says("line 3: Date \"2026-1-26\"")) << told;
    write("Sun,2026-12-26,14:23:61,27 15.9,3" + kDr + "\r");
    EXPECT_TRUE(says("line 4: UT \"14:23:61\"")) << told;
    close(input[1]);
    batch.join();
    close(input[0]);
    close(said[0]);
    EXPECT_EQ(run.counts.sights, 1);
    EXPECT_EQ(run.counts.refused, 2);
    EXPECT_NE(run.out.find("\n2,"), std::string::npos) << run.out;
}

}  // namespace
