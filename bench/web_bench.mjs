// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's three figures beside their floors, in Debian's headless
// Chromium (run by scripts/web.sh bench):
//   - load to a usable form on a 360-pixel phone four times slower than
//     this machine, by Chromium's own clock (the page's
//     "tohlu-ready" mark from the start of the navigation), against the
//     same page whose module is a stand-in in plain JavaScript: the target
//     is 1.5 times that or less;
//   - a press of Tohlu to the worksheet laid out on the page, against
//     writing the same fifteen lines into the block without the core: the
//     target is 2 times or less;
//   - the files fetched for one Sun sight (the page's and the ephemeris'
//     parts the sight reads), compressed: the target is under 1 MB;
//   - a sight's almanac in the page's worker, its files' parts at hand,
//     against the same core natively (the command-line tool's batch of the
//     same sights, its start-up taken off): the target is 2 times or less.
// Measurements, not checks: it prints the figures and the ratios.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

import {launch, serve, site} from '../tests/web/browser.mjs';

const kLoads = Number(process.env.TOHLU_WEB_BENCH_LOADS || 25);
const kPresses = Number(process.env.TOHLU_WEB_BENCH_PRESSES || 2000);
const example1 = ['350', '41.7', '3', '29.8', 'N ', '18', '25.3', '8', '15', 'N ', '62', '30', 'W '];
const kEntries = ['txtGHADeg', 'txtGHAMin', 'txtDecDeg', 'txtDecMin', 'cboDec', 'txtHoDeg',
                  'txtHoMin', 'txtLDeg', 'txtLMin', 'cboL', 'txtLoDeg', 'txtLoMin', 'cboLo'];

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(2)} ms`;

// A stand-in for the module: the same tables, and nothing computed.
function standIn({rules: rulesJson, sightRules: sightRulesJson}) {
    return `'use strict';
function createTohluCore() {
    const rules = ${JSON.stringify(rulesJson)}, sightRules = ${JSON.stringify(sightRulesJson)};
    return Promise.resolve({
        lengthBytesUTF8: (s) => s.length, stringToUTF8: () => 0,
        UTF8ToString: (at) => (at === 2 ? sightRules : rules),
        _malloc: () => 8, _free: () => {}, _tohlu_rules_json: () => 1, _tohlu_sight_rules_json: () => 2,
        _tohlu_sight_accepts: () => 1, _tohlu_sight_out_of_range: () => 0, _tohlu_sight_holds: () => 0,
        _tohlu_key_accepts: () => 1, _tohlu_field_value: () => 0, _tohlu_out_of_range: () => 0,
        _tohlu_holds_the_focus: () => 0, _tohlu_press: () => 1, _tohlu_message: () => 0,
        _tohlu_sheet: () => 0, _tohlu_sentence: () => 0, _tohlu_warnings: () => 0,
        _tohlu_plot_sight: () => 0, _tohlu_clear: () => {},
    });
}`;
}

// Milliseconds from the start of the navigation to the usable form, each
// load in a new empty profile (nothing cached, no service worker yet); the
// page with its module and with the stand-in taken in turn, so that a
// change of the machine's load falls on both alike.
async function loadTime(browser, address, replaceModule) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    // A phone: 360 pixels wide, its processor four times slower.
    await page.setViewport({width: 360, height: 740, isMobile: true, hasTouch: true});
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    if (replaceModule) {
        await page.setRequestInterception(true);
        page.on('request', (r) => (r.url().endsWith('/tohlu-core.js')
            ? r.respond({contentType: 'text/javascript', body: replaceModule})
            : r.continue()));
    }
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready="true"]');
    const time = await page.evaluate(() => performance.getEntriesByName('tohlu-ready')[0].startTime);
    await context.close();
    return time;
}

async function loadTimes(browser, address, replaceModule) {
    const withCore = [], without = [];
    for (let n = 0; n < kLoads; ++n) {
        withCore.push(await loadTime(browser, address, null));
        without.push(await loadTime(browser, address, replaceModule));
    }
    return {withCore: median(withCore), without: median(without)};
}

async function pressTimes(browser, address) {
    const page = await browser.newPage();
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready="true"]');
    await page.evaluate((ids, texts) => {
        ids.forEach((id, k) => {
            // A list's choice by its plain name.
            document.getElementById(id).value = texts[k].trim();
            document.getElementById(id).dispatchEvent(new Event('input'));
        });
    }, kEntries, example1);
    const result = await page.evaluate((count) => {
        const sheet = document.getElementById('worksheet');
        const tohlu = document.getElementById('cmd211');
        tohlu.click();
        const text = sheet.textContent;
        const time = (what) => {
            for (let k = 0; k < 50; ++k) what();  // warm
            const start = performance.now();
            for (let k = 0; k < count; ++k) {
                what();
                sheet.getBoundingClientRect();  // laid out, as it is before it is painted
            }
            return (performance.now() - start) / count;
        };
        // Alternated with an empty block, so that each write lays out anew.
        const press = time(() => {
            sheet.textContent = '';
            sheet.getBoundingClientRect();
            tohlu.click();
        });
        const write = time(() => {
            sheet.textContent = '';
            sheet.getBoundingClientRect();
            sheet.textContent = text;
        });
        return {press, write, lines: text.split('\n').length - 1, same: sheet.textContent === text};
    }, kPresses);
    await page.close();
    return result;
}

// The page's own files (not the ephemeris' parts, the source or the
// licences), or the files named.
function sizes(names = readdirSync(site).filter((n) => statSync(join(site, n)).isFile())) {
    let raw = 0, gzip = 0, brotli = 0;
    const rows = [];
    for (const name of [...names].sort()) {
        const bytes = readFileSync(join(site, name));
        const g = gzipSync(bytes, {level: 9}).length;
        const b = brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
        raw += bytes.length;
        gzip += g;
        brotli += b;
        rows.push(`  ${name.padEnd(24)} ${String(bytes.length).padStart(8)} ${String(g).padStart(8)} ${String(b).padStart(8)}`);
    }
    return {raw, gzip, brotli, rows};
}

// Sights of every kind of body, spread over 1990 to 2040, as a class's
// would not be: each its own pages. The second list is the first an hour
// later, so that its places are computed anew from the same parts.
const kSightCount = Number(process.env.TOHLU_WEB_BENCH_SIGHTS || 300);
function spreadSights(seed) {
    let s = seed >>> 0;
    const next = (n) => {
        s = (s * 1664525 + 1013904223) >>> 0;
        return Math.floor((s / 2 ** 32) * n);
    };
    const bodies = ['Sun', 'Moon', 'Venus', 'Mars', 'Jupiter', 'Saturn', 'Sirius', 'Vega', 'Polaris', 'Acrux'];
    const two = (n) => String(n).padStart(2, '0');
    const first = [], second = [];
    for (let k = 0; k < kSightCount; ++k) {
        const body = bodies[k % bodies.length];
        const date = `${1990 + next(51)}-${two(1 + next(12))}-${two(1 + next(28))}`;
        const hour = next(23), rest = `:${two(next(60))}:${two(next(60))}`;
        const hs = `${20 + next(50)} ${next(60)}.${next(10)}`;
        const limb = body === 'Sun' || body === 'Moon' ? 'L' : '';
        first.push([body, date, `${two(hour)}${rest}`, hs, '1.0', '3', limb, '', '']);
        second.push([body, date, `${two(hour + 1)}${rest}`, hs, '1.0', '3', limb, '', '']);
    }
    return {first, second};
}

// Milliseconds per sight in the page's own worker, the parts of the files
// fetched by the first list and at hand for the second.
async function workerTimes(browser, address, {first, second}) {
    const page = await browser.newPage();
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready="true"]');
    const result = await page.evaluate(async (first, second) => {
        const worker = new Worker('sight_worker.js');
        let id = 0;
        const ask = (texts) => new Promise((done) => {
            const mine = ++id;
            worker.addEventListener('message', function answer(e) {
                if (e.data.id !== mine) return;
                worker.removeEventListener('message', answer);
                done(e.data);
            });
            worker.postMessage({id: mine, op: 'work', texts});
        });
        let refused = 0;
        for (const texts of first) if ((await ask(texts)).result?.refusal) ++refused;
        const times = [];
        for (const texts of second) {
            const answer = await ask(texts);
            if (answer.result?.refusal) ++refused;
            times.push(answer.ms);
        }
        worker.terminate();
        return {times, refused};
    }, first, second);
    await page.close();
    return result;
}

// The same core natively: the tool's batch of the two lists against the
// first alone, so that its start-up and the first list fall out.
function nativeTimes({first, second}) {
    const tool = process.env.TOHLU_SHEET;
    if (!tool) return null;
    const folder = mkdtempSync(join(tmpdir(), 'tohlu-bench-'));
    const header = 'Body,Date,UT,Hs,IE,HE,Limb,Temp,Pressure,LDeg,LMin,LName,LoDeg,LoMin,LoName\n';
    const line = (t) => `${t.join(',')},40,0,N,20,0,W\n`;
    const run = (name, sights) => {
        writeFileSync(join(folder, name), header + sights.map(line).join(''));
        const best = [];
        for (let k = 0; k < 5; ++k) {
            const started = process.hrtime.bigint();
            spawnSync(tool, ['--batch', join(folder, name), '--summary']);
            best.push(Number(process.hrtime.bigint() - started) / 1e6);
        }
        return Math.min(...best);
    };
    const one = run('first.csv', first), both = run('both.csv', [...first, ...second]);
    rmSync(folder, {recursive: true, force: true});
    return (both - one) / second.length;
}

// What one Sun sight fetches from a new profile: the page, the sight's
// worker and module, and the ephemeris' parts it reads.
async function sunSightFiles(browser, address) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const fetched = new Set();
    page.on('requestfinished', (r) => fetched.add(new URL(r.url()).pathname.slice(1) || 'index.html'));
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready="true"]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const form = {txtDate: '2026-12-26', txtUT: '14:23:05', txtHsDeg: '27', txtHsMin: '15.9', txtHE: '3'};
    for (const [id, text] of Object.entries(form)) {
        await page.click(`#${id}`);
        await page.keyboard.type(text);
    }
    await page.click('#cmdWork');
    await page.waitForFunction(() => document.getElementById('txtSheet').textContent);
    await new Promise((r) => setTimeout(r, 300));
    await context.close();
    return [...fetched].filter((name) => statSync(join(site, name), {throwIfNoEntry: false})?.isFile());
}

const {server, address} = await serve(site);
const browser = await launch();
try {
    console.log('== load to a usable form, 360 px wide, the CPU four times slower (median of %d loads, each in a new profile)', kLoads);
    const probe = await browser.newPage();
    await probe.goto(address, {waitUntil: 'load'});
    await probe.waitForSelector('html[data-ready="true"]');
    const rules = await probe.evaluate(async () => {
        const m = await createTohluCore();
        return {rules: m.UTF8ToString(m._tohlu_rules_json()),
                sightRules: m.UTF8ToString(m._tohlu_sight_rules_json())};
    });
    await probe.close();
    const {withCore, without} = await loadTimes(browser, address, standIn(rules));
    console.log(`  with the module      ${ms(withCore)}`);
    console.log(`  with a stand-in      ${ms(without)}`);
    console.log(`  ratio                ${(withCore / without).toFixed(2)} (target 1.5 or less)`);

    console.log('== a press of Tohlu to the worksheet laid out (mean of %d)', kPresses);
    const press = await pressTimes(browser, address);
    console.log(`  press                ${ms(press.press)} (${press.lines} lines${press.same ? '' : ', NOT THE SAME TEXT'})`);
    console.log(`  the lines written    ${ms(press.write)}`);
    console.log(`  ratio                ${(press.press / press.write).toFixed(2)} (target 2 or less)`);

    console.log('== the files one Sun sight fetches: bytes, gzip -9, brotli 11');
    const size = sizes(await sunSightFiles(browser, address));
    for (const row of size.rows) console.log(row);
    console.log(`  together               ${size.raw} ${size.gzip} ${size.brotli} (target under 1048576 compressed)`);
    const page = sizes();
    console.log(`  the page alone         ${page.raw} ${page.gzip} ${page.brotli}`);

    console.log('== a sight\'s almanac, corrections and sheet, per sight (%d sights of every kind)', kSightCount);
    const sights = spreadSights(211);
    const inWorker = await workerTimes(browser, address, sights);
    const wasm = inWorker.times.reduce((a, b) => a + b, 0) / inWorker.times.length;
    console.log(`  in the page's worker   ${ms(wasm)}${inWorker.refused ? ` (${inWorker.refused} refused)` : ''}`);
    const native = nativeTimes(sights);
    if (native === null) {
        console.log('  natively               (TOHLU_SHEET not set)');
    } else {
        console.log(`  natively, the tool     ${ms(native)} (its reduction and summary row included)`);
        console.log(`  ratio                  ${(wasm / native).toFixed(2)} (target 2 or less)`);
    }
} finally {
    await browser.close();
    server.close();
}
