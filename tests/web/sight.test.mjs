// SPDX-License-Identifier: GPL-3.0-or-later
// The whole sight on the web page, in a real headless Chromium: sights typed
// from the sextant and the clock give the command-line tool's sight sheet
// and worksheet byte for byte; the form keeps the sight window's names and
// rules; the ephemeris comes from the page's origin, a Sun sight's parts
// only, and works again offline.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {after, before, describe, test} from 'node:test';

import {launch, requireDep, serve, site} from './browser.mjs';

const sheetTool = process.env.TOHLU_SHEET, sightFieldTable = process.env.TOHLU_SIGHT_FIELD_TABLE;
let browser, server, address;
const requests = [];

async function freshPage({bypassCSP = false} = {}) {
    const page = await browser.newPage();
    page.on('request', (r) => requests.push(r.url()));
    await page.evaluateOnNewDocument(() => {
        window.tohluHeard = {messages: [], beeps: 0};
        document.addEventListener('tohlu-message', (e) => window.tohluHeard.messages.push(e.detail));
        document.addEventListener('tohlu-beep', () => window.tohluHeard.beeps++);
    });
    if (bypassCSP) await page.setBypassCSP(true);
    await page.setViewport({width: 1024, height: 900});
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
    return page;
}

const heard = (page) => page.evaluate(() => ({...window.tohluHeard, messages: [...window.tohluHeard.messages]}));

// Three sights as a navigator writes them: the form, the DR, and the tool's
// operands for the same.
const kSights = [
    {name: 'the Sun, lower limb, on the arc, metres',
     form: {cboBody: 'Sun', txtDate: '2026-12-26', txtUT: '14:23:05', txtHsDeg: '27', txtHsMin: '15.9',
            txtIE: '2.0', cboIE: 'on the arc', txtHE: '3', cboHE: 'm', cboLimb: 'Lower'},
     dr: ['30', '0', 'N', '20', '0', 'W']},
    {name: 'the Moon, upper limb, off the arc, feet, cold and high pressure',
     form: {cboBody: 'Moon', txtDate: '2027-03-14', txtUT: '21:47:33', txtHsDeg: '35', txtHsMin: '20.4',
            txtIE: '1.5', cboIE: 'off the arc', txtHE: '12', cboHE: 'ft', cboLimb: 'Upper',
            txtTemp: '-5', txtPressure: '1025'},
     dr: ['41', '10', 'N', '70', '30', 'W']},
    {name: 'Sirius, warm and low pressure',
     form: {cboBody: 'Sirius', txtDate: '2027-02-10', txtUT: '05:12:40', txtHsDeg: '41', txtHsMin: '7.3',
            txtHE: '2.5', cboHE: 'm', txtTemp: '25.5', txtPressure: '990'},
     dr: ['12', '30', 'S', '150', '20', 'E']},
];

function toolArguments({form, dr}) {
    const args = ['--sight', `Body=${form.cboBody}`, `Date=${form.txtDate}`, `UT=${form.txtUT}`,
                  `Hs=${form.txtHsDeg} ${form.txtHsMin}`];
    if (form.txtIE) args.push(`IE=${form.cboIE === 'off the arc' ? '-' : ''}${form.txtIE}`);
    args.push(`HE=${form.txtHE}${form.cboHE === 'ft' ? ' ft' : ''}`);
    if (form.cboLimb && /^(Sun|Moon)$/.test(form.cboBody)) args.push(`Limb=${form.cboLimb[0]}`);
    if (form.txtTemp) args.push(`Temp=${form.txtTemp}`);
    if (form.txtPressure) args.push(`Pressure=${form.txtPressure}`);
    const names = ['LDeg', 'LMin', 'LName', 'LoDeg', 'LoMin', 'LoName'];
    return [...args, ...names.map((n, k) => `${n}=${dr[k]}`)];
}

function tool(args) {
    const run = spawnSync(sheetTool, args, {encoding: 'utf8'});
    return {out: run.stdout, err: run.stderr, status: run.status};
}

// The form typed as keys, each field entered by a click; the lists chosen.
async function typeForm(page, form) {
    for (const [id, text] of Object.entries(form)) {
        if (id.startsWith('cbo')) {
            assert.deepEqual(await page.select(`#${id}`, text), [text]);
            continue;
        }
        await page.click(`#${id}`);
        await page.keyboard.type(text);
        assert.equal(await page.$eval(`#${id}`, (el) => el.value), text, id);
    }
}

async function typeDr(page, dr) {
    const ids = ['txtLDeg', 'txtLMin', 'cboL', 'txtLoDeg', 'txtLoMin', 'cboLo'];
    for (const [k, id] of ids.entries()) {
        if (id.startsWith('cbo')) {
            await page.select(`#${id}`, dr[k]);
            continue;
        }
        await page.click(`#${id}`);
        await page.keyboard.type(dr[k]);
    }
}

async function pressAndWait(page, id) {
    await page.evaluate(() => {
        document.getElementById('txtSheet').textContent = '';
        document.getElementById('sightMessage').textContent = '';
    });
    await page.click(`#${id}`);
    await page.waitForFunction(() => document.getElementById('txtSheet').textContent ||
                                     document.getElementById('sightMessage').textContent, {timeout: 20000});
}

before(async () => {
    ({server, address} = await serve(site));
    browser = await launch();
});

after(async () => {
    await browser?.close();
    server?.close();
});

describe('the whole sight', () => {
    test('the Sun, the Moon and a star, typed in, give the tool\'s sight sheet and worksheet byte for byte', async () => {
        const page = await freshPage();
        for (const sight of kSights) {
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('html[data-ready="true"]');
            await typeDr(page, sight.dr);
            await typeForm(page, sight.form);
            await pressAndWait(page, 'cmdUse');
            const expected = tool(toolArguments(sight));
            assert.equal(expected.status, 0, expected.err);
            const shown = await page.evaluate(() => ({
                sheet: document.getElementById('txtSheet').textContent,
                worksheet: document.getElementById('worksheet').textContent,
                message: document.getElementById('sightMessage').textContent,
            }));
            assert.equal(shown.message, '', sight.name);
            // The sight sheet alone is the tool's lines before the worksheet.
            assert.ok(expected.out.startsWith(shown.sheet + '\n'), sight.name);
            assert.equal(shown.sheet + '\n' + shown.worksheet, expected.out, sight.name);
        }
        await page.close();
    });

    test('the sentence is the worked GHA, Dec and Ho, and a refusal is the core\'s, with no sheet beside it', async () => {
        const page = await freshPage();
        await typeForm(page, kSights[0].form);
        await pressAndWait(page, 'cmdWork');
        assert.equal(await page.$eval('#sightResult', (e) => e.textContent), "GHA 35°37.5', Dec S 23°21.0', Ho 27°25.3'");
        // Outside the files: the tool's refusal, which names the page's range.
        await page.click('#txtDate', {clickCount: 3});
        await page.keyboard.type('2500-01-01');
        await pressAndWait(page, 'cmdWork');
        const refused = tool(toolArguments({form: {...kSights[0].form, txtDate: '2500-01-01'}, dr: kSights[0].dr}));
        assert.equal(refused.status, 1);
        const said = await page.$eval('#sightMessage', (e) => e.textContent);
        assert.equal(`tohlu-sheet: ${said}\n`, refused.err);
        assert.equal(await page.$eval('#txtSheet', (e) => e.textContent), '');
        assert.equal(await page.$eval('#sightResult', (e) => e.textContent), '');
        const [, first, last] = said.match(/cover (\S+) to (\S+)$/);
        assert.equal(await page.$eval('#almanacRange', (e) => e.textContent),
                     `The almanac covers ${first} to ${last} (UT), the dates of its ephemeris files.`);
        await page.close();
    });
});

describe('the form', () => {
    test('every field, list and command is found by the sight window\'s name, in the window\'s tab order', async () => {
        const page = await freshPage();
        const names = ['Body', 'Date', 'UT', 'Hs degrees', 'Hs minutes', 'Index error', 'Index error side',
                       'Height of eye', 'Height of eye unit', 'Limb', 'Temperature', 'Pressure', 'Work',
                       'Use in Tohlu'];
        const found = [];
        for (const name of [...names, 'Sight sheet']) {
            const handle = await page.$(`aria/${name}`);
            found.push(handle ? await handle.evaluate((el) => el.id) : `none for ${name}`);
        }
        const ids = ['cboBody', 'txtDate', 'txtUT', 'txtHsDeg', 'txtHsMin', 'txtIE', 'cboIE', 'txtHE', 'cboHE',
                     'cboLimb', 'txtTemp', 'txtPressure', 'cmdWork', 'cmdUse'];
        assert.deepEqual(found, [...ids, 'txtSheet']);
        await page.focus('#cboBody');
        const order = ['cboBody'];
        for (let k = 1; k < ids.length; ++k) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        assert.deepEqual(order, ids);
        // The limb is the Sun's and the Moon's.
        assert.equal(await page.$eval('#cboLimb', (e) => e.disabled), false);
        await page.select('#cboBody', 'Vega');
        assert.equal(await page.$eval('#cboLimb', (e) => e.disabled), true);
        await page.close();
    });

    // Field, keys (or a paste), the text after, beeps, red afterwards.
    const rules = [
        ['txtDate', '2026-1a2-26', '2026-12-26', 1, false],
        ['txtDate', '2026-13', '2026-13', 0, true],
        ['txtDate', '2027-02-29', '2027-02-29', 0, true],
        ['txtDate', '2028-02-29', '2028-02-29', 0, false],
        ['txtUT', '24:00:00', '24:00:00', 0, true],
        ['txtUT', '14:6', '14:6', 0, false],
        ['txtUT', '14:60', '14:60', 0, true],
        ['txtUT', 'paste:12:3x4', '12:3', 1, false],
        ['txtHsDeg', '91', '91', 0, true],
        ['txtHsDeg', '9.', '9', 1, false],
        ['txtHsMin', '5.9.', '5.9', 1, false],
        // Beyond the field's length a character is dropped unheard.
        ['txtHsMin', '59.9.', '59.9', 0, false],
        ['txtHsMin', '60', '60', 0, true],
        ['txtIE', '-2', '2', 1, false],
        ['txtHE', '101', '101', 0, true],
        ['txtTemp', '-5.5', '-5.5', 0, false],
        ['txtTemp', '5-', '5', 1, false],
        ['txtTemp', '-91', '-91', 0, true],
        // 7, 70 and 700 can never come to 800; 80 may.
        ['txtPressure', '700', '700', 0, true],
        ['txtPressure', '80', '80', 0, false],
        ['txtPressure', '1101', '1101', 0, true],
        // The student's figures, each field alone.
        ['txtStudentGHADeg', '3.5', '35', 1, false],
        ['txtStudentGHADeg', '360', '360', 0, true],
        ['txtStudentGHAMin', '60', '60', 0, true],
        ['txtStudentDecDeg', '91', '91', 0, true],
        ['txtStudentHoMin', '-12.5', '-12.5', 0, false],
        ['txtStudentHoMin', '1-2', '12', 1, false],
        ['txtStudentZn', 'N89', '89', 1, false],
        ['txtStudentZn', 'paste:14x0.8', '14', 1, false],
        ['txtStudentZn', '360.1', '360.1', 0, true],
        ['txtStudentIntercept', 'paste:12', '12', 0, false],
        // Dropped text is refused; what an input method commits meets the filter.
        ['txtStudentZn', 'drop:89', '', 0, false],
        ['txtStudentHoMin', 'compose:-5', '-5', 0, false],
        ['txtStudentGHADeg', 'compose:½', '', 1, false],
    ];

    test('the key filters and range rules of the sight window\'s table', async () => {
        const page = await freshPage();
        const cdp = await page.createCDPSession();
        const failures = [];
        for (const [id, keys, text, beeps, red] of rules) {
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('html[data-ready="true"]');
            await page.click(`#${id}`);
            if (keys.startsWith('paste:')) {
                await page.$eval(`#${id}`, (el, t) => {
                    const data = new DataTransfer();
                    data.setData('text/plain', t);
                    el.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertFromPaste', dataTransfer: data,
                                                                    cancelable: true, bubbles: true}));
                }, keys.slice(6));
            } else if (keys.startsWith('drop:')) {
                const box = await (await page.$(`#${id}`)).boundingBox();
                const at = {x: box.x + box.width / 2, y: box.y + box.height / 2};
                const data = {items: [{mimeType: 'text/plain', data: keys.slice(5)}], dragOperationsMask: 1};
                for (const type of ['dragEnter', 'dragOver', 'drop'])
                    await cdp.send('Input.dispatchDragEvent', {type, ...at, data});
            } else if (keys.startsWith('compose:')) {
                const text = keys.slice(8);
                await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
                await cdp.send('Input.insertText', {text});
            } else {
                await page.keyboard.type(keys);
            }
            const got = await page.$eval(`#${id}`, (el) => ({
                text: el.value, red: el.getAttribute('aria-invalid') === 'true',
                colour: getComputedStyle(el).backgroundColor,
            }));
            const voice = await heard(page);
            const messagesOk = red ? voice.messages.includes('Out of Range') : voice.messages.length === 0;
            if (got.text !== text || voice.beeps !== beeps || got.red !== red || !messagesOk ||
                (got.colour === 'rgb(255, 0, 0)') !== red)
                failures.push(`${id} ${keys}: [${got.text}] ${voice.beeps} beeps, ${got.red ? 'red' : 'not red'}`);
        }
        assert.deepEqual(failures, []);
        // At 90 degrees the minutes are locked, and the degrees flagged if
        // the minutes hold any; the height's unit is read by its range.
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        const hs = () => page.evaluate(() => ['txtHsDeg', 'txtHsMin'].map((id) => {
            const el = document.getElementById(id);
            return `${el.getAttribute('aria-invalid') === 'true' ? 'red' : el.dataset.colour}` +
                   `${el.disabled ? ' locked' : ''}`;
        }));
        await page.click('#txtHsDeg');
        await page.keyboard.type('90');
        assert.deepEqual(await hs(), ['normal', 'locked locked']);
        await page.keyboard.press('Backspace');
        assert.deepEqual(await hs(), ['normal', 'normal']);
        await page.click('#txtHsMin');
        await page.keyboard.type('5');
        await page.click('#txtHsDeg');
        await page.keyboard.type('90');
        assert.deepEqual(await hs(), ['red', 'locked locked']);
        // The degrees may be left for the minutes' fault to be seen to.
        await page.keyboard.press('Tab');
        assert.notEqual(await page.evaluate(() => document.activeElement.id), 'txtHsDeg');
        await page.click('#txtHE');
        await page.keyboard.type('300');
        assert.equal(await page.$eval('#txtHE', (e) => e.getAttribute('aria-invalid')), 'true');
        await page.select('#cboHE', 'ft');
        assert.equal(await page.$eval('#txtHE', (e) => e.getAttribute('aria-invalid')), 'false');
        await page.close();
    });

    test('each field\'s and list\'s name, tooltip and length are the sight window\'s table', async () => {
        const table = spawnSync(sightFieldTable, [], {encoding: 'utf8'});
        assert.equal(table.status, 0, table.stderr);
        const rows = table.stdout.trim().split('\n').map((line) => line.split('\t'));
        const fieldRows = rows.filter((r) => r[0].startsWith('txt') || r[0].startsWith('plot'));
        const listRows = rows.filter((r) => r[0].startsWith('cbo'));
        assert.equal(fieldRows.length + listRows.length, rows.length);
        const page = await freshPage();
        // The sight form's eight, the plot's three and the student's ten,
        // each row on the page in its own group.
        assert.deepEqual(await page.evaluate((ids) => ids.map((id) => {
            const el = document.getElementById(id);
            return el?.form?.id ?? el?.closest('fieldset')?.id;
        }), fieldRows.map((r) => r[0])),
                         [...Array(8).fill('sightForm'), ...Array(3).fill('plotForm'), ...Array(10).fill('grpStudent')]);
        for (const [id, name, tooltip, maxLength] of fieldRows) {
            const got = await page.$eval(`#${id}`, (el) => [el.getAttribute('aria-label'), el.title, el.maxLength]);
            assert.deepEqual(got, [name, tooltip, Number(maxLength)], id);
        }
        // The sight form's two lists and the student's two: their names and items.
        assert.deepEqual(listRows.map((r) => r[0]),
                         ['cboIE', 'cboHE', 'cboStudentDecName', 'cboStudentDirection']);
        for (const [id, name, ...items] of listRows) {
            const got = await page.$eval(`#${id}`, (el) => [el.getAttribute('aria-label'),
                                                            [...el.options].map((o) => o.text)]);
            assert.deepEqual(got, [name, items], id);
        }
        await page.close();
    });

    // Field, what is typed, whether the leave rule holds the focus, and the
    // messages by then: as the sight window's leave rule, a field it holds
    // that its change rule has not flagged is flagged as it is left.
    const leaves = [
        ['txtHsDeg', '91', true, 1], ['txtHsDeg', '27', false, 0],
        ['txtDate', '2026-13', true, 1], ['txtUT', '24', true, 1], ['txtTemp', '-91', true, 1],
        ['txtPressure', '80', true, 1], ['txtPressure', '700', true, 3],
        ['txtPressure', '1010', false, 0], ['txtPressure', '1101', true, 1],
        ['plotUt', '25', true, 1], ['plotUt', '14:32', false, 0], ['plotCourse', '360', true, 1],
        ['plotSpeed', '61', true, 1], ['plotSpeed', '6.5', false, 0],
        ['txtStudentGHADeg', '360', true, 1], ['txtStudentZn', '140.8', false, 0],
    ];

    test('the leave rule holds an out-of-range field after its message, against every way out', async () => {
        const page = await freshPage();
        const failures = [];
        for (const [id, typed, held, messages] of leaves) {
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('html[data-ready="true"]');
            await page.evaluate(() => { window.tohluHeard.messages = []; });
            await page.click(`#${id}`);
            await page.keyboard.type(typed);
            const ways = ['Tab', 'click', 'script', 'Alt+W'];
            const seen = [];
            for (const way of ways) {
                if (way === 'Tab') await page.keyboard.press('Tab');
                else if (way === 'click') await page.click('#cboLimb');
                else if (way === 'script') await page.$eval('#txtIE', (el) => el.focus());
                else {
                    await page.keyboard.down('Alt');
                    await page.keyboard.press('KeyW');
                    await page.keyboard.up('Alt');
                }
                await new Promise((r) => setTimeout(r, 30));
                const state = await page.evaluate((f) => ({
                    focus: document.activeElement.id,
                    red: document.getElementById(f).getAttribute('aria-invalid') === 'true',
                    messages: [...window.tohluHeard.messages],
                }), id);
                seen.push(`${way}: ${state.focus === id ? 'held' : 'left'}, ${state.red ? 'red' : 'not red'}, ` +
                          `${state.messages.length} messages`);
                const ok = held ? state.focus === id && state.red && state.messages.length === messages &&
                                  state.messages.every((m) => m === 'Out of Range')
                                : state.focus !== id && !state.red;
                if (!ok) failures.push(`${id} ${typed} ${seen.at(-1)}`);
                if (!held) break;
            }
        }
        assert.deepEqual(failures, []);
        await page.close();
    });

    test('axe finds no violation, empty, worked, refused, and with fields red', async () => {
        const page = await freshPage({bypassCSP: true});
        const axe = requireDep.resolve('axe-core/axe.min.js');
        const check = async (when) => {
            if (!(await page.evaluate(() => typeof axe === 'object'))) await page.addScriptTag({path: axe});
            const result = await page.evaluate(() => axe.run(document, {resultTypes: ['violations']}));
            assert.deepEqual(result.violations.map((v) => `${when}: ${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
        };
        await check('empty');
        await typeForm(page, kSights[2].form);
        await pressAndWait(page, 'cmdWork');
        await check('worked');
        // A pressure of 700 hPa holds the focus now, as in the window: the
        // core refuses a sight with no UT.
        await page.click('#txtUT', {clickCount: 3});
        await page.keyboard.press('Backspace');
        await pressAndWait(page, 'cmdWork');
        assert.equal(await page.$eval('#sightMessage', (e) => e.textContent), 'UT is not given');
        await check('refused');
        await page.click('#txtHsDeg', {clickCount: 3});
        await page.keyboard.type('95');
        await check('red');
        await page.close();
    });
});

// Two sights of one DR, typed into the main form, then added to the fix
// with their UT, the second with the run since the first.
const kFix = [
    {texts: ['350', '41.7', '3', '29.8', 'N', '18', '25.3', '8', '15', 'N', '62', '30', 'W'], ut: '14:00'},
    {texts: ['65', '0', '20', '0', 'S', '61', '40.0', '8', '15', 'N', '62', '30', 'W'], ut: '14:32',
     course: '090', speed: '6'},
];
const kEntryIds = ['txtGHADeg', 'txtGHAMin', 'txtDecDeg', 'txtDecMin', 'cboDec', 'txtHoDeg', 'txtHoMin',
                   'txtLDeg', 'txtLMin', 'cboL', 'txtLoDeg', 'txtLoMin', 'cboLo'];

async function typeMainSight(page, texts) {
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Alt');
    for (const [k, id] of kEntryIds.entries()) {
        if (id.startsWith('cbo')) {
            await page.select(`#${id}`, texts[k]);
            continue;
        }
        await page.click(`#${id}`);
        await page.keyboard.type(texts[k]);
    }
    await page.click('#cmd211');
    // Drawn whole, the sheet at its size under the fields below it.
    await page.waitForFunction(() => !document.getElementById('plotAddToFix').disabled &&
        document.querySelector('#plotArea svg') && !document.getElementById('plotArea').hasAttribute('aria-busy'));
}

async function saved(page, id, folder) {
    const before = new Set(readdirSync(folder));
    await page.click(`#${id}`);
    for (let t = 0; t < 100; ++t) {
        const added = readdirSync(folder).filter((f) => !before.has(f) && !f.endsWith('.crdownload'));
        if (added.length) return readFileSync(join(folder, added[0]));
        await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`${id} saved nothing`);
}

describe('the student\'s figures', () => {
    // The window's own case: a Sun sight worked from the DR 8°15'N 62°30'W,
    // whose worked figures are GHA 35°37.5', Dec S 23°21.0', Ho 27°25.3',
    // Hc 48°54', Zn 140.8 and 1289 miles away. Each case: the figures typed,
    // the tool's class columns and cells for the same, and the first line
    // the tool hands back (none where all agree).
    const kDr = ['8', '15', 'N', '62', '30', 'W'];
    const kRight = {txtStudentGHADeg: '35', txtStudentGHAMin: '37.5', txtStudentDecDeg: '23',
                    txtStudentDecMin: '21.0', cboStudentDecName: 'S', txtStudentHoDeg: '27',
                    txtStudentHoMin: '25.3', txtStudentHcDeg: '48', txtStudentHcMin: '54',
                    txtStudentZn: '140.8', txtStudentIntercept: '1289', cboStudentDirection: 'Away'};
    const kCases = [
        {name: 'the index correction\'s sign',
         typed: {txtStudentGHADeg: '35', txtStudentGHAMin: '37.5', txtStudentDecDeg: '23', txtStudentDecMin: '21.0',
                 cboStudentDecName: 'S', txtStudentHoDeg: '27', txtStudentHoMin: '29.3'},
         first: "student Ho 27°29.3' differs by 4.0': the index correction (2.0' on the arc) was applied " +
                'with the wrong sign'},
        {name: 'all right', typed: kRight, first: null},
        {name: 'two figures no slip explains',
         typed: {txtStudentGHADeg: '35', txtStudentGHAMin: '27.5', txtStudentHoDeg: '27', txtStudentHoMin: '31.3'},
         first: "student GHA 35°27.5' differs by -10.0'"},
        {name: 'toward for away', typed: {...kRight, cboStudentDirection: 'Toward'},
         first: 'student direction T differs: toward and away were swapped'},
    ];

    // The tool's hand-back of one student's figures, as a class file gives them.
    function toolHandBack(typed) {
        const t = (id) => typed[id];
        const columns = [], cells = [];
        const give = (column, cell) => {
            columns.push(column);
            cells.push(cell);
        };
        if (t('txtStudentGHADeg')) give('GHA', `${t('txtStudentGHADeg')}°${t('txtStudentGHAMin')}'`);
        if (t('txtStudentDecDeg')) give('Dec', `${t('cboStudentDecName')} ${t('txtStudentDecDeg')}°${t('txtStudentDecMin')}'`);
        if (t('txtStudentHoDeg')) give('Ho', `${t('txtStudentHoDeg')}°${t('txtStudentHoMin')}'`);
        if (t('txtStudentHcDeg')) give('Hc', `${t('txtStudentHcDeg')}°${t('txtStudentHcMin')}'`);
        if (t('txtStudentZn')) give('Zn', t('txtStudentZn'));
        if (t('txtStudentIntercept')) give('Intercept', t('txtStudentIntercept'));
        if (t('cboStudentDirection')) give('Direction', t('cboStudentDirection')[0]);
        const csv = `Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName,${columns.join(',')}\n` +
                    `Sun,2026-12-26,14:23:05,27 15.9,2.0,3,L,${kDr.join(',')},${cells.join(',')}\n`;
        const run = spawnSync(sheetTool, ['--batch', '-'], {input: csv, encoding: 'utf8'});
        assert.equal(run.status, 0, run.stderr);
        return run.stdout.split('\n').filter((line) => line.startsWith('student '));
    }

    test('Work marks them as the tool marks a class: the slip named, on the sheet, in Save and heard after the result', async () => {
        const page = await freshPage();
        const folder = mkdtempSync(join(tmpdir(), 'tohlu-student-'));
        const figures = "GHA 35°37.5', Dec S 23°21.0', Ho 27°25.3'";
        for (const c of kCases) {
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('html[data-ready="true"]');
            await typeDr(page, kDr);
            await typeForm(page, {...kSights[0].form});
            await typeForm(page, c.typed);
            await pressAndWait(page, 'cmdWork');
            const lines = toolHandBack(c.typed);
            assert.equal(lines[0] ?? null, c.first, c.name);
            const shown = await page.evaluate(() => ({
                sheet: document.getElementById('txtSheet').textContent,
                heard: document.getElementById('sightResult').textContent,
                seen: document.getElementById('sightResult').firstChild?.textContent,
            }));
            // The sight's sheet is the tool's; the hand-back follows it after
            // a blank line, and is heard after the figures.
            const tool = spawnSync(sheetTool, toolArguments({form: kSights[0].form, dr: kDr}), {encoding: 'utf8'});
            const handBack = lines.length ? '\n' + lines.join('\n') + '\n' : '';
            assert.ok(shown.sheet.endsWith(handBack), c.name);
            assert.ok(tool.stdout.startsWith(shown.sheet.slice(0, shown.sheet.length - handBack.length) + '\n'),
                      c.name);
            assert.equal(shown.seen, figures, c.name);
            if (!lines.length) {
                assert.ok(!shown.sheet.includes('student '), c.name);
                assert.equal(shown.heard, figures, c.name);
                continue;
            }
            assert.equal(shown.heard, `${figures}. ${lines.join('. ')}`, c.name);
            // A folder of its own: the file's name is the same minute's.
            const into = mkdtempSync(join(folder, 'case-'));
            const cdp = await page.createCDPSession();
            await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: into});
            const file = (await saved(page, 'cmdSave', into)).toString('utf8');
            await cdp.detach();
            assert.ok(file.endsWith('\n\n' + lines.join('\n') + '\n'), c.name);
        }
        rmSync(folder, {recursive: true, force: true});
        await page.close();
    });

    test('the group follows the sheet in the window\'s tab order, each control by the window\'s name', async () => {
        const page = await freshPage();
        // As the window's names, spelt out here so that a change to the
        // core's table is seen.
        const names = [
            ['txtStudentGHADeg', "Student's GHA degrees"], ['txtStudentGHAMin', "Student's GHA minutes"],
            ['txtStudentDecDeg', "Student's Dec degrees"], ['txtStudentDecMin', "Student's Dec minutes"],
            ['cboStudentDecName', "Student's Dec name"], ['txtStudentHoDeg', "Student's Ho degrees"],
            ['txtStudentHoMin', "Student's Ho minutes"], ['txtStudentHcDeg', "Student's Hc degrees"],
            ['txtStudentHcMin', "Student's Hc minutes"], ['txtStudentZn', "Student's Zn degrees"],
            ['txtStudentIntercept', "Student's intercept, miles"], ['cboStudentDirection', "Student's direction"],
        ];
        await page.focus('#txtSheet');
        const order = [];
        for (let k = 0; k < names.length; ++k) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        assert.deepEqual(order, names.map(([id]) => id));
        const snapshot = await page.accessibility.snapshot({interestingOnly: false});
        const group = (function find(node) {
            if (node.role === 'group' && node.name === 'Student\'s figures') return node;
            for (const child of node.children ?? []) {
                const found = find(child);
                if (found) return found;
            }
            return null;
        })(snapshot);
        assert.ok(group, 'no group named Student\'s figures');
        for (const [id, name] of names) {
            const handle = await page.$(`aria/${name}`);
            assert.equal(handle && await handle.evaluate((el) => el.id), id, name);
        }
        await page.close();
    });
});

describe('the plot and the fix', () => {
    test('a running fix of two sights gives the tool\'s fix, SVG and PDF byte for byte', async () => {
        const page = await freshPage();
        const folder = mkdtempSync(join(tmpdir(), 'tohlu-plot-'));
        const cdp = await page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        for (const [k, sight] of kFix.entries()) {
            await typeMainSight(page, sight.texts);
            await page.click('#plotUt');
            await page.keyboard.type(sight.ut);
            for (const [id, text] of [['plotCourse', sight.course], ['plotSpeed', sight.speed]]) {
                if (!text) continue;
                await page.click(`#${id}`);
                await page.keyboard.type(text);
            }
            await page.$eval('#plotStatus', (e) => { e.textContent = ''; });
            await page.click('#plotAddToFix');
            await page.waitForFunction(() => document.getElementById('plotStatus').textContent);
            if (k === 0)
                assert.equal(await page.$eval('#plotStatus', (e) => e.textContent),
                             'Line of position added at 14:00 UT; a fix needs a second line.');
        }
        // The tool's batch of the same two sights, one fix named by its time.
        const csv = join(folder, 'fix.csv');
        writeFileSync(csv, 'GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,LoName,' +
                      'UT,Fix,Course,Speed\n' + kFix.map((f) => [...f.texts, f.ut, '14:32', f.course ?? '',
                                                                 f.speed ?? ''].join(',')).join('\n') + '\n');
        const plots = join(folder, 'plots');
        const run = spawnSync('mkdir', [plots]);
        assert.equal(run.status, 0);
        const batch = tool(['--batch', csv, '--plot', plots]);
        assert.equal(batch.status, 0, batch.err);
        const sentence = batch.out.match(/^fix 14:32\n(.*)$/m)[1];
        assert.match(sentence, /^Running fix /);
        assert.equal(await page.$eval('#plotStatus', (e) => e.textContent), sentence);
        assert.ok((await page.$eval('#plotText', (e) => e.textContent)).startsWith(sentence + '\n'));
        assert.deepEqual(readdirSync(plots).sort(), ['fix-2-14_32.pdf', 'fix-2-14_32.svg']);
        const svg = await saved(page, 'plotSaveSvg', folder);
        assert.ok(svg.equals(readFileSync(join(plots, 'fix-2-14_32.svg'))), 'the SVG differs');
        const pdf = await saved(page, 'plotSavePdf', folder);
        assert.ok(pdf.equals(readFileSync(join(plots, 'fix-2-14_32.pdf'))), 'the PDF differs');
        // The sheet on the page is the same drawing, zoomed by the buttons.
        assert.equal(await page.$eval('#plotArea svg desc', (e) => e.textContent), sentence);
        const width = () => page.$eval('#plotArea svg', (e) => e.getBoundingClientRect().width);
        const fitted = await width();
        await page.click('#plotZoomIn');
        assert.ok(Math.abs(await width() - 1.5 * fitted) < 1);
        await page.click('#plotFit');
        assert.equal(await width(), fitted);
        // Clear fix: the worksheet's line alone.
        await page.click('#plotClearFix');
        await page.waitForFunction(() => document.getElementById('plotStatus').textContent === 'Fix cleared.');
        assert.match(await page.$eval('#plotText', (e) => e.textContent), /^Line of position: from DR /);
        rmSync(folder, {recursive: true, force: true});
        await page.close();
    });

    test('Add to fix refuses what it cannot read, in the window\'s words; axe passes with the line drawn and refused', async () => {
        const page = await freshPage({bypassCSP: true});
        await typeMainSight(page, kFix[0].texts);
        await page.waitForSelector('#plotArea svg');
        await page.addScriptTag({path: requireDep.resolve('axe-core/axe.min.js')});
        const axeFinds = () => page.evaluate(async () => (await axe.run(document, {resultTypes: ['violations']}))
            .violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
        assert.deepEqual(await axeFinds(), []);
        const rows = [
            ['', '', '', "Give the sight's UT to add it to the fix, as hh:mm or hh:mm:ss."],
            ['25:00', '', '', 'UT "25:00" is no time: write it as hh:mm or hh:mm:ss, from 00:00 to 23:59:59.'],
            ['14:00', '090', '', 'A running fix needs both the course, 0 to 360 degrees true, and the speed, ' +
             '0 to 60 knots: "090" and "" cannot be read.'],
        ];
        for (const [ut, course, speed, said] of rows) {
            // Each row set by a script, as a form filler sets it, with the
            // focus on the command: a refusal puts the focus in UT, where
            // the leave rule holds a UT out of range, as the window's does.
            await page.$eval('#plotAddToFix', (e) => e.focus());
            await new Promise((r) => setTimeout(r, 30));
            for (const [id, text] of [['plotUt', ut], ['plotCourse', course], ['plotSpeed', speed]])
                await page.$eval(`#${id}`, (e, t) => { e.value = t; }, text);
            await page.$eval('#plotMessage', (e) => { e.textContent = ''; });
            await page.click('#plotAddToFix');
            await page.waitForFunction(() => document.getElementById('plotMessage').textContent);
            assert.equal(await page.$eval('#plotMessage', (e) => e.textContent), said);
        }
        assert.deepEqual(await axeFinds(), []);
        await page.close();
    });

    test('pinching two fingers on the sheet zooms it', async () => {
        const page = await freshPage();
        await typeMainSight(page, kFix[0].texts);
        await page.waitForSelector('#plotArea svg');
        await page.$eval('#plotArea', (e) => e.scrollIntoView());
        const box = await (await page.$('#plotArea')).boundingBox();
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 2});
        const at = (dx) => [{x: box.x + box.width / 2 - dx, y: box.y + 50, id: 1},
                            {x: box.x + box.width / 2 + dx, y: box.y + 50, id: 2}];
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(40)});
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(80)});
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        assert.equal(await page.$eval('#plotArea', (e) => e.dataset.zoom), '2.00');
        await page.close();
    });
});

describe('the ephemeris', () => {
    test('a Sun sight fetches only parts of the planets\' and the Moon\'s files, under 1 MB with the page', async () => {
        const page = await browser.newPage();
        const fetched = [];
        page.on('requestfinished', (r) => fetched.push(new URL(r.url()).pathname.slice(1)));
        await page.goto(address, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        await typeForm(page, kSights[0].form);
        await pressAndWait(page, 'cmdWork');
        await page.evaluate(() => navigator.serviceWorker.ready);
        await new Promise((r) => setTimeout(r, 200));
        const parts = fetched.filter((p) => p.startsWith('ephe/'));
        assert.ok(parts.length > 0);
        assert.deepEqual(parts.filter((p) => !/^ephe\/se(pl|mo)_18\.se1\.\d{4}$/.test(p)), []);
        // Every file fetched, each once, as a server that compresses sends it.
        const once = [...new Set(fetched.map((p) => (p === '' ? 'index.html' : p)))];
        const bytes = once.reduce((sum, p) => sum + gzipSync(readFileSync(join(site, p)), {level: 9}).length, 0);
        assert.ok(bytes < 1024 * 1024, `${bytes} bytes for ${once.length} files`);
        console.log(`# a Sun sight: ${parts.length} parts, ${once.length} files, ${bytes} bytes compressed`);
        await page.close();
    });

    // A copy of the site, a part of it damaged by one byte, served on an origin of its own (a new
    // service worker): the worker refuses the part and, from then on, every sight, in the tool's
    // words for a damaged file; the Sun sight that reads it is the one kept under 1 MB above.
    test('a part served damaged is refused, naming its file', async () => {
        const copy = mkdtempSync(join(tmpdir(), 'tohlu-site-'));
        const servers = [];
        const own = async () => {
            servers.push(await serve(copy));
            return servers.at(-1).address;
        };
        try {
            cpSync(site, copy, {recursive: true});
            const sunParts = async (origin) => {
                const page = await browser.newPage();
                const fetched = [];
                page.on('requestfinished', (r) => fetched.push(new URL(r.url()).pathname.slice(1)));
                await page.goto(origin, {waitUntil: 'load'});
                await page.waitForSelector('html[data-ready="true"]');
                await typeForm(page, kSights[0].form);
                await pressAndWait(page, 'cmdWork');
                return {page, parts: fetched.filter((p) => p.startsWith('ephe/'))};
            };
            const {page: first, parts} = await sunParts(await own());
            assert.ok((await first.$eval('#txtSheet', (e) => e.textContent)).startsWith('SIGHT  Sun'));
            await first.close();
            // The planets' file's first part (its header, read first), and the last part of the
            // Moon's file the Sun's date reads, well inside the file.
            const moon = parts.filter((p) => /^ephe\/semo_18\.se1\.\d{4}$/.test(p) && !p.endsWith('.0000')).at(-1);
            assert.ok(moon, parts.join(' '));
            for (const [part, file, what] of [['ephe/sepl_18.se1.0000', 'sepl_18.se1', "the planets' file"],
                                              [moon, 'semo_18.se1', "the Moon's file"]]) {
                const bytes = readFileSync(join(copy, part));
                const damaged = Buffer.from(bytes);
                damaged[damaged.length >> 1] ^= 0x20;
                writeFileSync(join(copy, part), damaged);
                const {page} = await sunParts(await own());
                const said = `the ephemeris file /ephe/${file} (${what}) is damaged or not the one this almanac ` +
                    `is made for: its part ${part.slice(-4)} is not that of swe-basic-data's ${file}`;
                assert.equal(await page.$eval('#sightMessage', (e) => e.textContent), said);
                assert.equal(await page.$eval('#txtSheet', (e) => e.textContent), '');
                // A sight after it, of another body, is refused the same.
                await page.select('#cboBody', 'Sirius');
                await pressAndWait(page, 'cmdWork');
                assert.equal(await page.$eval('#sightMessage', (e) => e.textContent), said);
                await page.close();
                writeFileSync(join(copy, part), bytes);
            }
        } finally {
            for (const {server: s} of servers) {
                s.close();
                s.closeAllConnections?.();
            }
            rmSync(copy, {recursive: true, force: true});
        }
    });

    // The build checks each whole file with the core before it cuts it: a damaged one stops it.
    test('a damaged ephemeris file stops the page\'s build', () => {
        const folder = mkdtempSync(join(tmpdir(), 'tohlu-ephe-'));
        try {
            const names = ['sepl_18.se1', 'semo_18.se1', 'sefstars.txt'];
            const parts = join(site, 'ephe');
            for (const name of names) {
                writeFileSync(join(folder, name), Buffer.concat(readdirSync(parts).filter((p) => p.startsWith(`${name}.`))
                    .sort().map((p) => readFileSync(join(parts, p)))));
            }
            const facts = () => spawnSync(process.execPath, [join(dirname(fileURLToPath(import.meta.url)), '../../web/almanac_facts.cjs'),
                join(process.env.TOHLU_WEB_OUT, 'wasm', 'tohlu-sight.js'), folder, parts, ...names],
                                          {encoding: 'utf8'});
            assert.equal(facts().status, 0, facts().stderr);
            for (const [name, what] of [['semo_18.se1', "the Moon's file"], ['sefstars.txt', "the stars' catalogue"]]) {
                const bytes = readFileSync(join(folder, name));
                const damaged = Buffer.from(bytes);
                damaged[1000] ^= 0x01;
                writeFileSync(join(folder, name), damaged);
                const run = facts();
                assert.equal(run.status, 1);
                assert.equal(run.stderr, `web: the sight module cannot read the ephemeris files: the ephemeris file ` +
                    `/ephe/${name} (${what}) is damaged or not the one this almanac is made for: its checksum is ` +
                    `not that of swe-basic-data's ${name}\n`);
                writeFileSync(join(folder, name), bytes);
            }
        } finally {
            rmSync(folder, {recursive: true, force: true});
        }
    });

    test('a sight worked once works again with the server gone', async () => {
        const {server: own, address: ownAddress} = await serve(site);
        const page = await browser.newPage();
        await page.goto(ownAddress, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        await page.evaluate(() => navigator.serviceWorker.ready);
        // Controlled by the service worker from the next load on.
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        await typeForm(page, kSights[1].form);
        await pressAndWait(page, 'cmdWork');
        const online = await page.$eval('#txtSheet', (e) => e.textContent);
        assert.ok(online.startsWith('SIGHT  Moon'));
        await new Promise((r) => own.close(r));
        own.closeAllConnections?.();
        await page.setOfflineMode(true);
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]', {timeout: 10000});
        await typeForm(page, kSights[1].form);
        await pressAndWait(page, 'cmdWork');
        assert.equal(await page.$eval('#sightMessage', (e) => e.textContent), '');
        assert.equal(await page.$eval('#txtSheet', (e) => e.textContent), online);
        await page.setOfflineMode(false);
        await page.close();
    });

    test('no request leaves the page\'s origin', () => {
        assert.ok(requests.length > 0);
        assert.deepEqual(requests.filter((url) => !url.startsWith('http://127.0.0.1:')), []);
    });
});
