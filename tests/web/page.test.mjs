// SPDX-License-Identifier: GPL-3.0-or-later
// The web page as the navigator meets it, in a real headless Chromium:
// sights typed into it give the command-line tool's worksheet byte for
// byte; the window's field rules hold on the page; the page is accessible,
// works offline once loaded, fits a phone's width, and asks nothing of any
// other origin.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launch, openPage, requireDep, serve, site} from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sheetTool = process.env.TOHLU_SHEET;
const fixtures = join(here, '..', 'worksheet', 'fixtures');

let browser, server, address;
// Every request any page made, to check that none left the page's origin.
const requests = [];

// What the window's message box and beep would do, counted from the first
// moment of each page.
async function watch(page) {
    page.on('request', (r) => requests.push(r.url()));
    await page.evaluateOnNewDocument(() => {
        window.tohluHeard = {messages: [], beeps: 0};
        document.addEventListener('tohlu-message', (e) => window.tohluHeard.messages.push(e.detail));
        document.addEventListener('tohlu-beep', () => window.tohluHeard.beeps++);
    });
}

async function freshPage(options) {
    const page = await browser.newPage();
    await watch(page);
    await page.setViewport({width: options?.width ?? 1024, height: options?.height ?? 900});
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
    return page;
}

async function heard(page) {
    return page.evaluate(() => ({...window.tohluHeard, messages: [...window.tohluHeard.messages]}));
}

async function resetHeard(page) {
    await page.evaluate(() => {
        window.tohluHeard.messages = [];
        window.tohluHeard.beeps = 0;
    });
}

const focusId = (page) => page.evaluate(() => document.activeElement?.id || '');

// Keys where the focus is: plain characters, or {Name} for a named key.
const kNamed = {
    Back: ['Backspace'], Enter: ['Enter'], Esc: ['Escape'], Space: [' '], Tab: ['Tab'],
    BackTab: ['Tab', 'Shift'], Left: ['ArrowLeft'], Home: ['Home'], End: ['End'], Del: ['Delete'],
    'Shift+Ins': ['Insert', 'Shift'], 'Shift+Del': ['Delete', 'Shift'],
    'Ctrl+V': ['KeyV', 'Control'], 'Ctrl+C': ['KeyC', 'Control'], 'Ctrl+A': ['KeyA', 'Control'],
    'Ctrl+Z': ['KeyZ', 'Control'], 'Ctrl+X': ['KeyX', 'Control'], 'Ctrl+H': ['KeyH', 'Control'],
    'Ctrl+Back': ['Backspace', 'Control'], 'Alt+H': ['KeyH', 'Alt'], 'Alt+A': ['KeyA', 'Alt'],
    'Alt+C': ['KeyC', 'Alt'], 'Alt+x': ['KeyX', 'Alt'], 'Alt+5': ['Digit5', 'Alt'],
    'Alt+.': ['Period', 'Alt'], 'Alt+-': ['Minus', 'Alt'], KeypadComma: ['NumpadDecimal'],
};

async function press(page, keys) {
    for (let i = 0; i < keys.length; ++i) {
        if (keys[i] !== '{') {
            await page.keyboard.type(keys[i]);
            continue;
        }
        const close = keys.indexOf('}', i);
        const name = keys.slice(i + 1, close);
        i = close;
        const named = kNamed[name];
        assert.ok(named, `no key ${name}`);
        const [key, modifier] = named;
        if (name === 'KeypadComma') {
            // The keypad's decimal key on a German layout types a comma.
            const cdp = await page.createCDPSession();
            const key = {key: ',', code: 'NumpadDecimal', text: ',', windowsVirtualKeyCode: 110, location: 3};
            await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
            await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
            await cdp.detach();
            continue;
        }
        if (modifier) await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        if (modifier) await page.keyboard.up(modifier);
    }
}

// "field=keys": click into the field unless it has the focus, then type.
// "field@start,length=keys": select that part of its text first.
async function step(page, text) {
    const equals = text.indexOf('=');
    const target = text.slice(0, equals);
    const [id, range] = target.split('@');
    if ((await focusId(page)) !== id) {
        await page.click(`#${id}`);
        assert.equal(await focusId(page), id, `the focus did not reach ${id}`);
    }
    if (range) {
        const [start, length] = range.split(',').map(Number);
        await page.$eval(`#${id}`, (el, s, l) => el.setSelectionRange(s, s + l), start, length);
    }
    await press(page, text.slice(equals + 1));
}

// A field as "name [text] colour", with " off" when it is disabled; its
// marks for assistive tools must agree with its colour.
async function fieldState(page, id) {
    return page.$eval(`#${id}`, (el) => {
        const colours = {
            'rgb(240, 240, 240)': 'normal', 'rgb(255, 0, 0)': 'red', 'rgb(200, 200, 200)': 'locked',
        };
        const background = getComputedStyle(el).backgroundColor;
        const colour = colours[background] || background;
        const invalid = el.getAttribute('aria-invalid') === 'true';
        const note = document.getElementById(el.getAttribute('aria-errormessage') || '');
        const noted = !!note && !note.hidden && note.textContent.includes('Out of Range');
        const marks = invalid === (colour === 'red') && noted === (colour === 'red') ? ''
                                                                                      : ' (marks disagree)';
        return `${el.id} [${el.value}] ${colour}${el.disabled ? ' off' : ''}${marks}`;
    });
}

async function states(page, expected) {
    const out = [];
    for (const entry of expected.split('; ')) out.push(await fieldState(page, entry.split(' ')[0]));
    return out.join('; ');
}

const kFields = ['txtGHADeg', 'txtGHAMin', 'txtDecDeg', 'txtDecMin', 'txtHoDeg', 'txtHoMin',
                 'txtLDeg', 'txtLMin', 'txtLoDeg', 'txtLoMin'];
const kEntries = ['txtGHADeg', 'txtGHAMin', 'txtDecDeg', 'txtDecMin', 'cboDec', 'txtHoDeg',
                  'txtHoMin', 'txtLDeg', 'txtLMin', 'cboL', 'txtLoDeg', 'txtLoMin', 'cboLo'];

// The tool's answer for a sight: its worksheet, or its message.
function toolAnswer(texts) {
    const args = texts.map((t, k) => (kEntries[k].startsWith('cbo') ? t.trim() : t));
    return execFileSync(sheetTool, ['--', ...args]).toString('utf8');
}

// The page's answer as the tool prints it.
async function pageAnswer(page) {
    return page.evaluate(() => {
        const sheet = document.getElementById('worksheet').textContent;
        const message = document.getElementById('message').textContent;
        return sheet || (message ? `message: ${message}\n` : '');
    });
}

// Real key presses, all sent before the first is answered: the browser
// takes them in order, as from a fast typist.
const kKeyCodes = {'.': 190, '-': 189, '+': 187};
async function typeQueued(page, text) {
    page.tohluInput ??= await page.createCDPSession();
    const sent = [];
    for (const c of text) {
        const key = {key: c, text: c, unmodifiedText: c,
                     windowsVirtualKeyCode: kKeyCodes[c] ?? c.toUpperCase().charCodeAt(0)};
        sent.push(page.tohluInput.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key}));
        sent.push(page.tohluInput.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key}));
    }
    await Promise.all(sent);
}

// Types a sight into the page as a navigator would: each field entered
// (by a click, or as a script's focus for the many generated sights) and
// emptied, then typed; each list chosen; then Tohlu. A field locked by its
// partner is typed once the partner has let it go. With fresh, Clear All
// first (Alt+A), as a navigator starts a new sight.
async function typeSight(page, texts, {click = true, fresh = false} = {}) {
    if (fresh) await press(page, '{Alt+A}');
    const pending = kEntries.map((id, k) => [id, texts[k]]);
    for (let pass = 0; pass < 2 && pending.length; ++pass) {
        for (const [id, text] of pending.splice(0)) {
            if (id.startsWith('cbo')) {
                // The plain name, as a form filler or a script sets it.
                assert.deepEqual(await page.select(`#${id}`, text.trim()), [text.trim()]);
                continue;
            }
            // The field as it stands, entered unless it is locked or already
            // holds the text (a click enters it below).
            const now = await page.evaluate((id, text, focus) => {
                const el = document.getElementById(id);
                const state = {value: el.value, off: el.disabled};
                if (focus && !el.disabled && el.value !== text) el.focus();
                return state;
            }, id, text, !click);
            if (now.off) {
                pending.push([id, text]);
                continue;
            }
            if (now.value === text) continue;
            if (click) await page.click(`#${id}`);
            if (now.value !== '') await page.keyboard.press('Backspace');
            if (text !== '') await (click ? page.keyboard.type(text) : typeQueued(page, text));
        }
    }
    if (click) await page.click('#cmd211');
    else await press(page, '{Alt+H}');
}

function fixtureSight(name) {
    const text = readFileSync(join(fixtures, name), 'utf8');
    const value = (key) => (text.match(new RegExp(`^${key}: ?(.*)$`, 'm')) || [, ''])[1];
    const columns = ['GHADeg', 'GHAMin', 'DecDeg', 'DecMin', 'DecName', 'HoDeg', 'HoMin', 'LDeg',
                     'LMin', 'LName', 'LoDeg', 'LoMin', 'LoName'];
    const texts = columns.map((c) => (c.endsWith('Name') ? `${value(c)} ` : value(c)));
    const sheet = text.slice(text.indexOf('worksheet:\n') + 'worksheet:\n'.length);
    return {texts, sheet};
}

// Sights a class would type, from a seeded generator: every field within
// what its rules let a navigator type, some left empty, some sights that
// the method stops (t, Dec or L under a minute).
function* generatedSights(count, seed) {
    let s = seed >>> 0;
    const next = () => {
        s = (s * 1664525 + 1013904223) >>> 0;
        return s / 2 ** 32;
    };
    const int = (n) => Math.floor(next() * n);
    const minutes = () => {
        const r = next();
        if (r < 0.08) return '';
        if (r < 0.4) return String(int(60));
        return (int(600) / 10).toFixed(1).replace(/^0\./, next() < 0.5 ? '.' : '0.');
    };
    for (let n = 0; n < count; ++n) {
        const kind = int(20);
        let gha = String(int(720)), ghaMin = minutes();
        let dec = String(int(70)), decMin = minutes();
        let l = String(int(70)), lMin = minutes();
        let lo = String(int(180)), loMin = minutes();
        let ho = String(5 + int(80)), hoMin = minutes();
        if (kind === 0) [dec, decMin] = ['0', '0'];
        if (kind === 1) [l, lMin] = [next() < 0.5 ? '' : '0', '.3'];
        if (kind === 2) [gha, ghaMin, lo, loMin] = ['62', '30', '62', '30'];
        if (kind === 3) [lo, loMin] = ['', ''];  // the LHA in place of the GHA
        if (kind === 4) [ho, hoMin] = ['', `-${int(50)}`];  // a negative altitude
        if (kind === 5) [dec, decMin] = ['90', ''];
        if (kind === 6) [l, lMin] = ['89', '59.9'];
        const name = (a, b) => (next() < 0.5 ? a : b);
        yield [gha, ghaMin, dec, decMin, name('N ', 'S '), ho, hoMin, l, lMin, name('N ', 'S '),
               lo, loMin, name('W ', 'E ')];
    }
}

before(async () => {
    assert.ok(sheetTool && existsSync(sheetTool), `no command-line tool at ${sheetTool}`);
    ({server, address} = await serve(site));
    browser = await launch();
});

after(async () => {
    await browser?.close();
    server?.close();
});

describe('the module', () => {
    test('its C++ library\'s floating-point conversions are the Linux build\'s', () => {
        const program = join(process.env.TOHLU_WEB_OUT, 'wasm', 'charconv_floating_test.js');
        const run = spawnSync(process.execPath, [program], {encoding: 'utf8'});
        assert.equal(run.stdout, '0 disagreements\n');
        assert.equal(run.status, 0);
    });
});

describe('the worksheet', () => {
    test('the two worked examples, typed in, give the fixture and the tool byte for byte', async () => {
        const page = await freshPage();
        for (const name of ['example1_east_of_meridian.txt', 'example2_southern_latitude.txt']) {
            const {texts, sheet} = fixtureSight(name);
            await typeSight(page, texts);
            const shown = await pageAnswer(page);
            assert.equal(shown, sheet, name);
            assert.equal(shown, toolAnswer(texts), name);
        }
        await page.close();
    });

    test('three hundred generated sights typed one after another give the tool\'s answers', async () => {
        const page = await freshPage();
        let stopped = 0, differ = [];
        for (const texts of generatedSights(300, 211)) {
            await typeSight(page, texts, {click: false, fresh: true});
            const expected = toolAnswer(texts);
            if (expected.startsWith('message:')) ++stopped;
            const shown = await pageAnswer(page);
            if (shown !== expected) differ.push({texts, shown, expected});
        }
        assert.deepEqual(differ.slice(0, 3), []);
        // The generator reaches the method's stops too.
        assert.ok(stopped >= 10, `only ${stopped} stopped sights`);
        await page.close();
    });

    test('a worksheet the method warns of stays, with the warning the window gives', async () => {
        const page = await freshPage();
        const {texts} = fixtureSight('below_the_horizon.txt');
        await resetHeard(page);
        await typeSight(page, texts);
        const warning = "Hc -0\u00b012' is below the horizon, where a body is rarely seen: check the " +
            'LHA (GHA and DR Lo) and the names of Dec, L and Lo.';
        assert.deepEqual((await heard(page)).messages, [warning]);
        assert.equal(await pageAnswer(page), toolAnswer(texts));
        // Heard in one polite sentence, the result first; nothing assertive
        // cuts it off. Seen once on the screen.
        const shown = await page.evaluate((warning) => {
            // Text that takes room on the screen, not the 1-pixel box of a
            // screen reader's words.
            let seen = 0;
            const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node; (node = walk.nextNode());) {
                if (!node.textContent.includes(warning)) continue;
                const box = node.parentElement.getBoundingClientRect();
                if (box.width > 1 && box.height > 1) ++seen;
            }
            return {result: document.getElementById('result').textContent,
                    alert: document.getElementById('message').textContent, seen};
        }, warning);
        assert.match(shown.result, /^Intercept \d+ miles [TA] \((toward|away)\), Zn \d{3}\.\d degrees\. Warning: /);
        assert.ok(shown.result.endsWith('. Warning: ' + warning));
        assert.equal(shown.alert, '');
        assert.equal(shown.seen, 1);
        await page.close();
    });

    test('a stopped reduction shows its message, erases the sheet and says no result', async () => {
        const page = await freshPage();
        const {texts} = fixtureSight('example1_east_of_meridian.txt');
        await typeSight(page, texts);
        assert.notEqual(await page.$eval('#result', (e) => e.textContent), '');
        await resetHeard(page);
        await step(page, 'txtDecDeg=0');
        await step(page, 'txtDecMin=0');
        await page.click('#cmd211');
        assert.deepEqual((await heard(page)).messages, ['Dec must be at least 1\'.']);
        assert.equal(await page.$eval('#message', (e) => e.getAttribute('role')), 'alert');
        assert.equal(await page.$eval('#worksheet', (e) => e.textContent), '');
        assert.equal(await page.$eval('#result', (e) => e.textContent), '');
        assert.equal(await page.$eval('#copySheet', (e) => e.disabled), true);
        await page.close();
    });
});

describe('the field rules', () => {
    let page;
    before(async () => {
        page = await freshPage();
    });
    after(async () => page.close());

    async function reset() {
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
    }

    // Field, its text and selection before, the keys, the text after, and
    // the beeps.
    const keyFilters = [
        ['degrees: digits', 'txtGHADeg', '', 0, 0, '719', '719', 0],
        ['degrees: backspace', 'txtGHADeg', '12', 2, 0, '{Back}', '1', 0],
        ['degrees: Ctrl+H', 'txtGHADeg', '12', 2, 0, '{Ctrl+H}', '1', 0],
        ['degrees: point, minus, plus, letter, space', 'txtGHADeg', '1', 1, 0, '.-+a ', '1', 5],
        ['degrees: Enter and Escape', 'txtGHADeg', '1', 1, 0, '{Enter}{Esc}', '1', 2],
        ['degrees: Ctrl+Z does not undo', 'txtGHADeg', '', 0, 0, '5{Ctrl+Z}', '5', 1],
        ['degrees: Ctrl+Backspace is refused', 'txtGHADeg', '12', 2, 0, '{Ctrl+Back}', '12', 1],
        ['degrees: Alt+x and Alt+5 type nothing', 'txtGHADeg', '1', 1, 0, '{Alt+x}{Alt+5}', '1', 0],
        ['degrees: Home and Delete', 'txtGHADeg', '12', 2, 0, '{Home}{Del}', '2', 0],
        ['degrees: Left then a digit', 'txtGHADeg', '12', 2, 0, '{Left}3', '132', 0],
        ['degrees: the field\'s length', 'txtDecDeg', '', 0, 0, '123', '12', 0],
        ['Dec degrees: point', 'txtDecDeg', '4', 1, 0, '.', '4', 1],
        ['Ho degrees: minus', 'txtHoDeg', '', 0, 0, '-', '', 1],
        ['DR L degrees: letter', 'txtLDeg', '', 0, 0, 'n', '', 1],
        ['minutes: 59.9', 'txtGHAMin', '', 0, 0, '59.9', '59.9', 0],
        ['minutes: second point', 'txtGHAMin', '5.5', 3, 0, '.', '5.5', 1],
        ['minutes: point over a selection holding one', 'txtGHAMin', '5.5', 0, 3, '.', '5.5', 1],
        ['minutes: point over a selection without one', 'txtGHAMin', '55', 0, 2, '.', '.', 0],
        ['minutes: minus, plus, apostrophe, percent, letter', 'txtGHAMin', '5', 1, 0, "-+'%e", '5', 5],
        ['minutes: Ctrl+A does not select', 'txtGHAMin', '4', 1, 0, '{Ctrl+A}7', '47', 1],
        ['minutes: Ctrl+X does not cut', 'txtGHAMin', '45', 0, 2, '{Ctrl+X}', '45', 1],
        ['minutes: the keypad comma types the point', 'txtLoMin', '5', 1, 0, '{KeypadComma}5', '5.5', 0],
        ['DR Lo minutes: second point before the first', 'txtLoMin', '0.', 0, 0, '.', '0.', 1],
        ['Ho minutes: minus into the empty field', 'txtHoMin', '', 0, 0, '-', '-', 0],
        ['Ho minutes: minus before the text', 'txtHoMin', '5', 0, 0, '-', '-5', 0],
        ['Ho minutes: minus after the first character', 'txtHoMin', '5', 1, 0, '-', '5', 1],
        ['Ho minutes: minus over the whole text', 'txtHoMin', '30', 0, 2, '-', '-', 0],
        ['Ho minutes: minus over a later selection', 'txtHoMin', '12', 1, 1, '-', '12', 1],
        ['Ho minutes: minus in front of a sign', 'txtHoMin', '-5', 0, 0, '-', '--5', 0],
        ['Ho minutes: plus after the first character', 'txtHoMin', '5', 1, 0, '+', '5', 1],
        ['Ho minutes: apostrophe inside, percent at the end', 'txtHoMin', '12', 1, 0, "'{End}%", "1'2%", 0],
        ['Ho minutes: second point', 'txtHoMin', '1.5', 3, 0, '.', '1.5', 1],
        ['Ho minutes: digits and point', 'txtHoMin', '', 0, 0, '-12.5', '-12.5', 0],
        ['Ho minutes: Ctrl+C does not copy', 'txtHoMin', '45', 0, 2, '{Ctrl+C}', '45', 1],
    ];

    test('the key filters, as the window\'s table of keys has them', async () => {
        const failures = [];
        for (const [tag, id, text, from, length, keys, result, beeps] of keyFilters) {
            await reset();
            await page.evaluate(() => navigator.clipboard?.writeText?.('12').catch(() => {}));
            await step(page, `${id}=${text}`);
            await page.$eval(`#${id}`, (el, s, l) => el.setSelectionRange(s, s + l), from, length);
            await resetHeard(page);
            await press(page, keys);
            const got = {text: await page.$eval(`#${id}`, (el) => el.value), ...(await heard(page))};
            if (got.text !== result || got.beeps !== beeps || got.messages.length)
                failures.push(`${tag}: [${got.text}] ${got.beeps} beeps, expected [${result}] ${beeps}`);
        }
        assert.deepEqual(failures, []);
    });

    // Steps, the fields afterwards, the messages, and whether Tab then
    // leaves the focus where it is.
    const changeRules = [
        ['GHA 719', ['txtGHADeg=719'], 'txtGHADeg [719] normal', 0, false],
        ['GHA 720', ['txtGHADeg=720'], 'txtGHADeg [720] red', 1, true],
        ['GHA minutes 60, flagged at the 0', ['txtGHAMin=6', 'txtGHAMin=0'], 'txtGHAMin [60] red', 1, true],
        ['DR Lo minutes cut at four characters', ['txtLoMin=59.95'], 'txtLoMin [59.9] normal', 0, false],
        ['DR Lo minutes 60.0, a message for each change', ['txtLoMin=60.0'], 'txtLoMin [60.0] red', 3, true],
        ['back in range without a message', ['txtGHAMin=606', 'txtGHAMin@3,0={Back}{Back}'],
         'txtGHAMin [6] normal', 3, false],
        ['Dec 90 with the minutes empty', ['txtDecDeg=90'], 'txtDecDeg [90] normal; txtDecMin [] locked off', 0, false],
        ['Dec 90 with the minutes 5', ['txtDecMin=5', 'txtDecDeg=90'],
         'txtDecDeg [90] red; txtDecMin [5] locked off', 1, false],
        ['Dec 90 straight to 91', ['txtDecDeg=90', 'txtDecDeg@1,1=1'], 'txtDecDeg [91] red; txtDecMin [] locked', 1, true],
        ['Dec 91 back to 9', ['txtDecDeg=90', 'txtDecDeg@1,1=1', 'txtDecDeg@2,0={Back}'],
         'txtDecDeg [9] normal; txtDecMin [] normal', 1, false],
        ['DR L 91', ['txtLDeg=91'], 'txtLDeg [91] red; txtLMin [] normal', 1, true],
        ['DR Lo 180 with minutes 0.5', ['txtLoMin=0.5', 'txtLoDeg=180'],
         'txtLoDeg [180] red; txtLoMin [0.5] locked off', 1, false],
        ['Ho 88 with the minutes 0', ['txtHoMin=0', 'txtHoDeg=88'], 'txtHoDeg [88] normal; txtHoMin [0] locked off', 0, false],
        ['Ho 88 with the minutes 30', ['txtHoMin=30', 'txtHoDeg=88'],
         'txtHoDeg [88] red; txtHoMin [30] locked off', 1, false],
        ['Ho 90 red but free', ['txtHoDeg=90'], 'txtHoDeg [90] red; txtHoMin [] normal', 1, false],
        ['Ho 91 held', ['txtHoDeg=91'], 'txtHoDeg [91] red; txtHoMin [] normal', 1, true],
        ['Ho 88 to 89 leaves the minutes disabled', ['txtHoDeg=88', 'txtHoDeg@1,1=9'],
         'txtHoDeg [89] red; txtHoMin [] normal off', 1, false],
        ['Ho 88 to 87 unlocks the minutes', ['txtHoDeg=88', 'txtHoDeg@1,1=7'], 'txtHoDeg [87] normal; txtHoMin [] normal', 0, false],
        ['Ho minutes minus zero is not negative', ['txtHoDeg=45', 'txtHoMin=-0'],
         'txtHoDeg [45] normal; txtHoMin [-0] normal', 0, false],
        ['Ho minutes -5 empties and locks the degrees', ['txtHoDeg=45', 'txtHoMin=-5'],
         'txtHoDeg [] locked off; txtHoMin [-5] normal', 0, false],
        ['Ho minutes minus deleted unlocks the degrees, empty', ['txtHoDeg=45', 'txtHoMin=-5', 'txtHoMin@0,1={Back}'],
         'txtHoDeg [] normal; txtHoMin [5] normal', 0, false],
        ['Ho minutes -6 then 0', ['txtHoDeg=45', 'txtHoMin=-6', 'txtHoMin=0'],
         'txtHoDeg [] locked off; txtHoMin [-60] red', 1, true],
        ['Ho minutes sign in front of 60 with degrees 45', ['txtHoDeg=45', 'txtHoMin=60', 'txtHoMin@0,0=-'],
         'txtHoDeg [] locked off; txtHoMin [-60] normal', 2, true],
    ];

    test('the change rules and the leave rule, as the window\'s table of changes has them', async () => {
        const failures = [];
        for (const [tag, steps, expected, messages, held] of changeRules) {
            await reset();
            for (const s of steps) await step(page, s);
            const got = await states(page, expected);
            const voice = await heard(page);
            const before = await focusId(page);
            await press(page, '{Tab}');
            await new Promise((r) => setTimeout(r, 20));
            const stayed = (await focusId(page)) === before;
            const after = await states(page, expected);
            const wrongMessages = voice.messages.filter((m) => m !== 'Out of Range');
            if (got !== expected || voice.messages.length !== messages || wrongMessages.length ||
                voice.beeps || stayed !== held || after !== expected || (await heard(page)).messages.length !== messages)
                failures.push(`${tag}: ${got}, ${voice.messages.length} messages, ${voice.beeps} beeps, ` +
                              `${stayed ? 'held' : 'let go'}; after Tab ${after}`);
        }
        assert.deepEqual(failures, []);
    });

    test('the message comes once the field is red, and the locking rule has locked first', async () => {
        const rows = [
            [['txtGHADeg=720'], 'txtGHADeg', 'txtGHAMin', false],
            [['txtDecMin=5', 'txtDecDeg=90'], 'txtDecDeg', 'txtDecMin', true],
            [['txtHoMin=30', 'txtHoDeg=88'], 'txtHoDeg', 'txtHoMin', false],
        ];
        for (const [steps, flagged, partner, partnerLocked] of rows) {
            await reset();
            await page.evaluate((f, p) => {
                window.atMessage = [];
                document.addEventListener('tohlu-message', () => window.atMessage.push({
                    colour: getComputedStyle(document.getElementById(f)).backgroundColor,
                    invalid: document.getElementById(f).getAttribute('aria-invalid'),
                    partnerOff: document.getElementById(p).disabled,
                }));
            }, flagged, partner);
            for (const s of steps) await step(page, s);
            assert.deepEqual(await page.evaluate(() => window.atMessage), [
                {colour: 'rgb(255, 0, 0)', invalid: 'true', partnerOff: partnerLocked}], flagged);
        }
    });

    test('the leave rule holds the focus against every way out, and lets go below the limit', async () => {
        // The way, where the focus goes when it may leave, and the command
        // that then runs.
        const ways = [
            ['{Tab}', 'txtGHAMin', ''], ['{BackTab}', '', ''],  // before the first field: the browser's
            ['click:txtLDeg', 'txtLDeg', ''], ['click:cboL', 'cboL', ''],
            ['click:cmd211', 'cmd211', 'cmd211'], ['click:cmdClear', 'txtGHADeg', 'cmdClear'],
            ['{Alt+H}', 'cmd211', 'cmd211'], ['{Alt+A}', 'txtGHADeg', 'cmdClear'],
            ['{Alt+C}', 'txtGHADeg', 'cmdClearSome'],
            ['script:txtLDeg', 'txtLDeg', ''], ['code:cmdClearSome', 'txtGHADeg', 'cmdClearSome'],
        ];
        const failures = [];
        for (const [way, target, command] of ways) {
            for (const held of [true, false]) {
                await reset();
                const degrees = held ? '720' : '719';
                // A worksheet beforehand, which shows whether Tohlu ran.
                await step(page, 'txtGHADeg=' + degrees);
                await resetHeard(page);
                // A press or key is refused before the focus moves at all;
                // only a script's move is taken back after it.
                await page.evaluate(() => {
                    window.focusedOnTheWay = [];
                    document.addEventListener('focusin', (e) => window.focusedOnTheWay.push(e.target.id));
                });
                const [how, name] = way.split(':');
                if (how === 'click') await page.click(`#${name}`);
                else if (how === 'script') await page.$eval(`#${name}`, (el) => el.focus());
                else if (how === 'code') await page.$eval(`#${name}`, (el) => el.click());
                else await press(page, way);
                await new Promise((r) => setTimeout(r, 30));
                const focus = await focusId(page);
                const gha = await page.$eval('#txtGHADeg', (el) => el.value);
                const sheet = await page.$eval('#worksheet', (el) => el.textContent);
                const voice = (await heard(page)).messages;
                const messages = voice.length;
                // Tohlu ran: a worksheet, or the message of a stopped reduction.
                const reduced = sheet !== '' || voice.some((m) => m !== 'Out of Range');
                let ok;
                const onTheWay = await page.evaluate(() => window.focusedOnTheWay.filter((id) => id !== 'txtGHADeg'));
                if (held) {
                    ok = focus === 'txtGHADeg' && gha === degrees && sheet === '' && messages === 0 &&
                         (how === 'script' || onTheWay.length === 0);
                } else {
                    ok = focus === target &&
                         (command === 'cmd211' ? reduced
                          : command ? gha === '' : gha === degrees);
                }
                if (!ok) {
                    failures.push(`${degrees} ${way}: focus ${focus} (on the way ${onTheWay}), GHA [${gha}], ` +
                                  `sheet ${sheet ? 'printed' : 'empty'}`);
                }
            }
        }
        assert.deepEqual(failures, []);
    });

    test('entering a field selects its text, and the next digit replaces it', async () => {
        for (const [from, action] of [['txtGHADeg', '{Tab}'], ['txtDecDeg', '{BackTab}'],
            ['txtGHADeg', 'click'], ['txtGHADeg', 'script']]) {
            await reset();
            await step(page, 'txtGHAMin=41.7');
            await page.$eval('#txtGHAMin', (el) => el.setSelectionRange(2, 2));
            await page.$eval(`#${from}`, (el) => el.focus());
            if (action === 'click') await page.click('#txtGHAMin');
            else if (action === 'script') await page.$eval('#txtGHAMin', (el) => el.focus());
            else await press(page, action);
            assert.equal(await focusId(page), 'txtGHAMin', action);
            assert.deepEqual(await page.$eval('#txtGHAMin', (el) => [el.selectionStart, el.selectionEnd]),
                             [0, 4], action);
            await press(page, '5');
            assert.equal(await page.$eval('#txtGHAMin', (el) => el.value), '5', action);
        }
    });

    test('the clear commands empty the fields and restore their colours and locks', async () => {
        const redAndLocked = ['txtDecMin=5', 'txtDecDeg=90', 'txtHoDeg=89', 'txtLDeg=90', 'txtLoDeg=180',
                              'txtGHAMin=59.9'];
        const rows = [
            [redAndLocked, 'click:cmdClear', ''],
            [redAndLocked, 'click:cmdClearSome',
             'txtLDeg [90] normal; txtLMin [] locked off; txtLoDeg [180] normal; txtLoMin [] locked off'],
            [['txtHoDeg=45', 'txtHoMin=-5'], '{Alt+A}', ''],
            [['txtHoMin=30', 'txtHoDeg=88'], '{Alt+C}', ''],
        ];
        for (const [setup, command, kept] of rows) {
            await reset();
            for (const s of setup) await step(page, s);
            await resetHeard(page);
            if (command.startsWith('click:')) await page.click(`#${command.slice(6)}`);
            else await press(page, command);
            for (const id of kFields) {
                if (!kept.includes(id)) assert.equal(await fieldState(page, id), `${id} [] normal`, command);
            }
            if (kept) assert.equal(await states(page, kept), kept);
            assert.deepEqual((await heard(page)).messages, []);
            assert.equal(await focusId(page), 'txtGHADeg');
            assert.deepEqual(await page.$eval('#txtGHADeg', (el) => [el.selectionStart, el.selectionEnd]), [0, 0]);
        }
    });

    test('pasted, dropped and composed text meets the key filter, or is refused', async () => {
        const cdp = await page.createCDPSession();
        const rows = [
            // way, setup, field, payload, expected text, beeps
            // A paste ends at the first character the filter refuses, as
            // the window's does; one that finds the field full goes in
            // silently.
            ['paste', [], 'txtGHAMin', '9x9.99', '9', 1],
            ['paste', [], 'txtGHAMin', '9.999', '9.99', 0],
            ['paste', [], 'txtHoMin', '-1', '-1', 0],
            ['paste', ['txtHoMin=5'], 'txtHoMin', '-1', '5', 1],
            ['paste', [], 'txtGHADeg', '41,7', '41', 1],
            ['drop', ['txtGHAMin=4'], 'txtGHAMin', '75', '4', 0],
            ['compose', [], 'txtGHADeg', '½', '', 1],
            ['compose', ['txtDecDeg=9'], 'txtDecDeg', '°', '9', 1],
            ['compose', ['txtGHAMin=1.5'], 'txtGHAMin', '…', '1.5', 1],
            ['compose', ['txtHoMin=12'], 'txtHoMin', "'", "12'", 0],
            ['compose', [], 'txtGHADeg', '😀', '', 1],
        ];
        const failures = [];
        for (const [way, setup, id, payload, expected, beeps] of rows) {
            await reset();
            for (const s of setup) await step(page, s);
            await page.click(`#${id}`);
            await page.$eval(`#${id}`, (el) => el.setSelectionRange(el.value.length, el.value.length));
            await resetHeard(page);
            if (way === 'paste') {
                // What the browser's own Paste delivers to the field.
                await page.$eval(`#${id}`, (el, text) => {
                    const data = new DataTransfer();
                    data.setData('text/plain', text);
                    el.dispatchEvent(new InputEvent('beforeinput', {
                        inputType: 'insertFromPaste', dataTransfer: data, cancelable: true, bubbles: true,
                    }));
                }, payload);
            } else if (way === 'drop') {
                const box = await (await page.$(`#${id}`)).boundingBox();
                const at = {x: box.x + box.width / 2, y: box.y + box.height / 2};
                const data = {items: [{mimeType: 'text/plain', data: payload}], dragOperationsMask: 1};
                for (const type of ['dragEnter', 'dragOver', 'drop'])
                    await cdp.send('Input.dispatchDragEvent', {type, ...at, data});
            } else {
                await cdp.send('Input.imeSetComposition', {text: payload, selectionStart: payload.length,
                                                           selectionEnd: payload.length});
                await cdp.send('Input.insertText', {text: payload});
            }
            await new Promise((r) => setTimeout(r, 20));
            const got = {text: await page.$eval(`#${id}`, (el) => el.value), ...(await heard(page))};
            if (got.text !== expected || got.beeps !== beeps)
                failures.push(`${way} ${payload} into ${id}: [${got.text}] ${got.beeps} beeps`);
        }
        assert.deepEqual(failures, []);
    });
});

describe('accessibility', () => {
    test('every control is found by the window\'s name, in the window\'s tab order', async () => {
        const page = await freshPage();
        const names = ['GHA degrees', 'GHA minutes', 'Declination degrees', 'Declination minutes',
                       'Declination name', 'Ho degrees', 'Ho minutes', 'DR latitude degrees',
                       'DR latitude minutes', 'DR latitude name', 'DR longitude degrees',
                       'DR longitude minutes', 'DR longitude name', 'Clear All', 'Clear except DR',
                       'Tohlu'];
        const order = [await focusId(page)];
        for (let k = 1; k < names.length; ++k) {
            await press(page, '{Tab}');
            order.push(await focusId(page));
        }
        const found = [];
        for (const name of [...names, 'Worksheet']) {
            const handle = await page.$(`aria/${name}`);
            found.push(handle ? await handle.evaluate((el) => el.id) : `none for ${name}`);
        }
        assert.deepEqual(order, [...kEntries, 'cmdClear', 'cmdClearSome', 'cmd211']);
        // Laid out as the window shows them, whatever the tab order.
        const left = await page.evaluate(() => ['cmdClearSome', 'cmdClear', 'cmd211'].map(
            (id) => document.getElementById(id).getBoundingClientRect().left));
        assert.ok(left[0] < left[1] && left[1] < left[2], `buttons at ${left}`);
        assert.deepEqual(found, [...order, 'worksheet']);
        // The range as a tooltip, and in words under the fields while the
        // field has the focus (a phone shows no tooltip).
        assert.equal(await page.$eval('#txtGHADeg', (el) => el.title), 'Range 0 to 719');
        await page.$eval('#txtHoMin', (el) => el.focus());
        assert.equal(await page.$eval('#fieldRange', (el) => el.textContent),
                     'Ho minutes: Range -59.9 to 59.9');
        await page.$eval('#cboL', (el) => el.focus());
        assert.equal(await page.$eval('#fieldRange', (el) => el.textContent), '');
        await page.close();
    });

    test('no mouse listener above the worksheet, which would make each of its lines "clickable"', async () => {
        const page = await freshPage();
        const cdp = await page.createCDPSession();
        const mouse = new Set(['click', 'mousedown', 'mouseup', 'dblclick', 'pointerdown', 'pointerup']);
        const held = [];
        for (const expression of ['window', 'document', 'document.body', 'document.querySelector("main")',
                                  'document.getElementById("worksheet")']) {
            const {result} = await cdp.send('Runtime.evaluate', {expression});
            const {listeners} = await cdp.send('DOMDebugger.getEventListeners', {objectId: result.objectId});
            for (const l of listeners) if (mouse.has(l.type)) held.push(`${expression}: ${l.type}`);
        }
        assert.deepEqual(held, []);
        await page.close();
    });

    test('the result in one sentence goes to a live region', async () => {
        const page = await freshPage();
        await typeSight(page, fixtureSight('example1_east_of_meridian.txt').texts);
        assert.deepEqual(await page.$eval('#result', (e) => [e.getAttribute('role'), e.textContent]),
                         ['status', 'Intercept 5 miles A (away), Zn 089.1 degrees']);
        await page.close();
    });

    test('axe finds no violation, empty, printed, stopped, and with fields red and locked', async () => {
        const page = await browser.newPage();
        await watch(page);
        // The page allows no script but its own: axe is let in past that.
        await page.setBypassCSP(true);
        await page.goto(address, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        const axe = requireDep.resolve('axe-core/axe.min.js');
        const check = async (when) => {
            if (!(await page.evaluate(() => typeof axe === 'object')))
                await page.addScriptTag({path: axe});
            const result = await page.evaluate(() => axe.run(document, {resultTypes: ['violations']}));
            const found = result.violations.map((v) => `${when}: ${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
            assert.deepEqual(found, []);
        };
        await check('empty');
        await typeSight(page, fixtureSight('example2_southern_latitude.txt').texts);
        await check('printed');
        await step(page, 'txtLDeg=0');
        await step(page, 'txtLMin=0');
        await page.click('#cmd211');
        await check('stopped');
        await step(page, 'txtDecMin=5');
        await step(page, 'txtDecDeg=90');
        await step(page, 'txtGHADeg=720');
        await check('red and locked');
        await page.close();
    });
});

describe('the page in the world', () => {
    test('after one visit it reloads and reduces with the server gone', async () => {
        const {server: own, address: ownAddress} = await serve(site);
        const page = await browser.newPage();
        await watch(page);
        await page.goto(ownAddress, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
        });
        await new Promise((r) => own.close(r));
        own.closeAllConnections?.();
        await page.setOfflineMode(true);
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]', {timeout: 10000});
        const {texts, sheet} = fixtureSight('example1_east_of_meridian.txt');
        await typeSight(page, texts);
        assert.equal(await pageAnswer(page), sheet);
        await page.setOfflineMode(false);
        await page.close();
    });

    test('opened from the disk, it says that the folder must be served, and how', async () => {
        const page = await browser.newPage();
        await page.goto(`file://${site}/index.html`, {waitUntil: 'load'});
        await page.waitForFunction(() => document.getElementById('starting').textContent.startsWith('Tohlu cannot'));
        const said = await page.$eval('#starting', (e) => e.textContent);
        assert.match(said, /Serve the folder/);
        assert.match(said, /http\.server/);
        assert.equal(await page.$eval('#sight', (e) => e.inert), true);
        await page.close();
    });

    test('a module that does not load is said, and the form stays closed', async () => {
        const page = await browser.newPage();
        await watch(page);
        // Past the service worker, which would fetch the module itself.
        await page.setBypassServiceWorker(true);
        await page.setRequestInterception(true);
        page.on('request', (r) => (r.url().endsWith('.wasm') ? r.respond({status: 404, body: ''})
                                                             : r.continue()));
        await page.goto(address, {waitUntil: 'load'});
        await page.waitForFunction(() => document.getElementById('starting').textContent.startsWith('Tohlu cannot'));
        assert.deepEqual(await page.evaluate(() => [document.getElementById('sight').inert,
                                                    document.documentElement.dataset.ready ?? null]), [true, null]);
        await page.close();
    });

    test('it installs: a manifest with a name, a start and an icon, and a service worker', async () => {
        const page = await freshPage();
        const manifest = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="manifest"]');
            return (await fetch(link.href)).json();
        });
        assert.equal(manifest.name, 'Tohlu Checker');
        assert.equal(manifest.display, 'standalone');
        assert.ok(manifest.icons.some((i) => i.sizes === '256x256'));
        const cdp = await page.createCDPSession();
        const {errors} = await cdp.send('Page.getAppManifest');
        assert.deepEqual(errors, []);
        // Chromium's own test of whether it would offer to install the page,
        // once its service worker is running.
        await page.evaluate(() => navigator.serviceWorker.ready);
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        await page.close();
    });

    test('at 360 pixels wide nothing is cut off, and the worksheet scrolls sideways', async () => {
        const page = await freshPage({width: 360, height: 3200});
        await typeSight(page, fixtureSight('example1_east_of_meridian.txt').texts);
        const layout = await page.evaluate(() => {
            const cut = [];
            for (const el of document.querySelectorAll('h1, h2, input, select, button, .caption, .sign, .hint, #result, #worksheet, #txtSheet, footer p')) {
                const r = el.getBoundingClientRect();
                if (r.left < 0 || r.right > window.innerWidth + 0.5) cut.push(`${el.id || el.className} ${r.left}..${r.right}`);
                if (el.scrollWidth > el.clientWidth + 1 && el.id !== 'worksheet' && el.id !== 'txtSheet') cut.push(`${el.id} text wider than its box`);
            }
            const sheet = document.getElementById('worksheet');
            return {pageWidth: document.documentElement.scrollWidth, cut,
                    sheetScrolls: sheet.scrollWidth > sheet.clientWidth,
                    sheetOverflow: getComputedStyle(sheet).overflowX};
        });
        await page.screenshot({path: join(process.env.TOHLU_WEB_OUT, 'page-360.png'), fullPage: true});
        assert.deepEqual(layout, {pageWidth: 360, cut: [], sheetScrolls: true, sheetOverflow: 'auto'});
        await page.close();
    });

    test('on a phone, a tap enters a field with its text selected, and the leave rule holds against taps', async () => {
        const {KnownDevices} = requireDep('puppeteer-core');
        const page = await browser.newPage();
        await watch(page);
        await page.emulate(KnownDevices['Pixel 5']);
        await page.goto(address, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        await page.tap('#txtGHAMin');
        await page.keyboard.type('41.7');
        await page.tap('#txtDecDeg');
        await page.tap('#txtGHAMin');
        assert.deepEqual(await page.evaluate(() => {
            const el = document.activeElement;
            return [el.id, el.selectionStart, el.selectionEnd];
        }), ['txtGHAMin', 0, 4]);
        await page.tap('#txtGHADeg');
        await page.keyboard.type('720');
        for (const target of ['#txtDecDeg', '#cboDec', '#cmd211', '#cmdClear']) {
            await page.tap(target);
            assert.equal(await focusId(page), 'txtGHADeg', target);
        }
        assert.equal(await page.$eval('#txtGHADeg', (el) => el.value), '720');
        assert.equal(await page.$eval('#worksheet', (el) => el.textContent), '');
        await page.close();
    });

    test('Copy worksheet puts the lines on the clipboard, Save as text writes them', async () => {
        const context = browser.defaultBrowserContext();
        await context.overridePermissions(address.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
                                                                       'clipboard-sanitized-write']);
        const page = await freshPage();
        const {texts, sheet} = fixtureSight('example2_southern_latitude.txt');
        await typeSight(page, texts);
        await page.click('#copySheet');
        await page.waitForFunction(() => document.getElementById('sheetStatus').textContent !== '');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), sheet);

        const folder = mkdtempSync(join(tmpdir(), 'tohlu-save-'));
        const cdp = await page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        await page.click('#saveSheet');
        let saved = [];
        for (let t = 0; t < 100 && !saved.some((f) => f.endsWith('.txt')); ++t) {
            await new Promise((r) => setTimeout(r, 50));
            saved = readdirSync(folder);
        }
        assert.equal(saved.length, 1);
        assert.match(saved[0], /^tohlu-\d{4}-\d\d-\d\d-\d{4}\.txt$/);
        assert.equal(readFileSync(join(folder, saved[0]), 'utf8'), sheet);
        rmSync(folder, {recursive: true, force: true});
        await page.close();
    });

    test('no request leaves the page\'s origin', () => {
        assert.ok(requests.length > 0);
        const foreign = requests.filter((url) => !url.startsWith('http://127.0.0.1:'));
        assert.deepEqual(foreign, []);
    });
});
