// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's three figures beside their floors, in Debian's headless
// Chromium (run by scripts/web.sh bench):
//   - load to a usable form, by Chromium's own clock (the page's
//     "tohlu-ready" mark from the start of the navigation), against the
//     same page whose module is a stand-in in plain JavaScript: the target
//     is 1.5 times that or less;
//   - a press of Tohlu to the worksheet laid out on the page, against
//     writing the same fifteen lines into the block without the core: the
//     target is 2 times or less;
//   - the page's files compressed: the target is under 1 MB together.
// Measurements, not checks: it prints the figures and the ratios.
import {readdirSync, readFileSync} from 'node:fs';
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

// A stand-in for the module: the same table, and nothing computed.
function standIn(rulesJson) {
    return `'use strict';
function createTohluCore() {
    const rules = ${JSON.stringify(rulesJson)};
    return Promise.resolve({
        lengthBytesUTF8: (s) => s.length, stringToUTF8: () => 0, UTF8ToString: () => rules,
        _malloc: () => 8, _free: () => {}, _tohlu_rules_json: () => 0,
        _tohlu_key_accepts: () => 1, _tohlu_field_value: () => 0, _tohlu_out_of_range: () => 0,
        _tohlu_holds_the_focus: () => 0, _tohlu_press: () => 1, _tohlu_message: () => 0,
        _tohlu_sheet: () => 0, _tohlu_sentence: () => 0, _tohlu_clear: () => {},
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

function sizes() {
    let raw = 0, gzip = 0, brotli = 0;
    const rows = [];
    for (const name of readdirSync(site).sort()) {
        const bytes = readFileSync(join(site, name));
        const g = gzipSync(bytes, {level: 9}).length;
        const b = brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
        raw += bytes.length;
        gzip += g;
        brotli += b;
        rows.push(`  ${name.padEnd(22)} ${String(bytes.length).padStart(8)} ${String(g).padStart(8)} ${String(b).padStart(8)}`);
    }
    return {raw, gzip, brotli, rows};
}

const {server, address} = await serve(site);
const browser = await launch();
try {
    console.log('== load to a usable form (median of %d loads, each in a new profile)', kLoads);
    const probe = await browser.newPage();
    await probe.goto(address, {waitUntil: 'load'});
    await probe.waitForSelector('html[data-ready="true"]');
    const rules = await probe.evaluate(async () => {
        const m = await createTohluCore();
        return m.UTF8ToString(m._tohlu_rules_json());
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

    console.log('== the page\'s files: bytes, gzip -9, brotli 11');
    const size = sizes();
    for (const row of size.rows) console.log(row);
    console.log(`  together             ${size.raw} ${size.gzip} ${size.brotli} (target under 1048576 compressed)`);
} finally {
    await browser.close();
    server.close();
}
