// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/plot.h"

#include <string>

namespace tohlu::plot {

bool Refused(Status s)
{
    return s != Status::Ok && s != Status::NotAdvanced && s != Status::NoSpeed &&
           s != Status::LongRun && s != Status::NotALine;
}

std::string StatusText(Status s)
{
    switch (s) {
        case Status::Ok:
            return {};
        case Status::NotAdvanced:
            return "The sights were taken at different times and no course and speed was given: "
                   "the lines are not advanced.";
        case Status::NoSpeed:
            return "A course is given without a speed: the ship's run is taken as none.";
        case Status::LongRun:
            return "The sights span more than a day: a line advanced so far cannot be trusted.";
        case Status::NotALine:
            return "A line is from an intercept its worksheet calls too long for a line of "
                   "position: the fix cannot be trusted.";
        case Status::TooFewLines:
            return "A fix needs two lines of position or more.";
        case Status::Parallel:
            return "The lines of position are parallel and do not cut.";
        case Status::PoorCut:
            return "The lines of position cut at under 15°: the fix cannot be trusted.";
        case Status::MixedTimes:
            return "Some sights have a UT and some have none.";
        case Status::NoTimes:
            return "A running fix needs the UT of every sight.";
        case Status::NearPole:
            return "Within a degree of the pole a plotting sheet cannot be used.";
        case Status::BadFigures:
            return "A figure is missing or out of its range.";
        case Status::Unsettled:
            return "The lines of position are too far apart for one plotting sheet: solved again "
                   "from the fix, it moves each time.";
        case Status::NoCourse:
            return "A speed is given without a course, or a drift without a set: the lines "
                   "cannot be advanced.";
        case Status::TooManyLines:
            return "A fix takes " + std::to_string(kMostLines) + " lines of position at most.";
    }
    return {};
}

}  // namespace tohlu::plot
