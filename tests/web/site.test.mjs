// SPDX-License-Identifier: GPL-3.0-or-later
// The site around the page: the guide (the desktop's own) as a page, there
// offline too; About with the licences and the complete source of what the
// page runs; Print of the worksheet and the sheets as the desktop lays them.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launch, requireDep, serve, site} from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
let browser, server, address;

before(async () => {
    ({server, address} = await serve(site));
    browser = await launch();
});

after(async () => {
    await browser?.close();
    server?.close();
});

async function axeFinds(page) {
    await page.addScriptTag({path: requireDep.resolve('axe-core/axe.min.js')});
    return page.evaluate(async () => (await axe.run(document, {resultTypes: ['violations']}))
        .violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
}

describe('the guide', () => {
    test('is the desktop\'s guide, every heading of it, and axe finds nothing', async () => {
        const page = await browser.newPage();
        await page.setBypassCSP(true);
        await page.goto(address + 'guide.html', {waitUntil: 'load'});
        const headings = readFileSync(join(root, 'docs', 'guide.md'), 'utf8').split('\n')
            .filter((line) => /^#{1,3} /.test(line)).map((line) => line.replace(/^#+ /, ''));
        assert.ok(headings.length > 3);
        assert.deepEqual(await page.$$eval('h1, h2, h3', (hs) => hs.map((h) => h.textContent)), headings);
        assert.ok(await page.$$eval('main table', (t) => t.length) > 0);
        assert.deepEqual(await axeFinds(page), []);
        await page.close();
    });

    test('opens from the page with F1 and from its link, and with the server gone', async () => {
        const {server: own, address: ownAddress} = await serve(site);
        const page = await browser.newPage();
        await page.goto(ownAddress, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        const opened = new Promise((done) => browser.once('targetcreated', done));
        await page.keyboard.press('F1');
        const guide = await opened;
        assert.equal(guide.url(), ownAddress + 'guide.html');
        await (await guide.page())?.close();
        await page.bringToFront();
        await page.evaluate(() => navigator.serviceWorker.ready);
        await new Promise((r) => own.close(r));
        own.closeAllConnections?.();
        await page.setOfflineMode(true);
        await page.click('nav a[href="guide.html"]');
        await page.waitForSelector('h1');
        assert.equal(await page.$eval('h1', (h) => h.textContent), 'Tohlu guide');
        await page.setOfflineMode(false);
        await page.close();
    });
});

describe('about and the source', () => {
    test('About says the page is conveyed under the AGPL and serves the complete source it was built from', async () => {
        const page = await browser.newPage();
        await page.setBypassCSP(true);
        await page.goto(address + 'about.html', {waitUntil: 'load'});
        const text = await page.$eval('main', (m) => m.textContent);
        assert.match(text, /GNU Affero General Public License, version 3/);
        assert.match(text, /Swiss Ephemeris 2\.\d+/);
        const links = await page.$$eval('main a', (as) => as.map((a) => a.href));
        for (const link of links) {
            assert.ok(link.startsWith(address), link);
            assert.equal((await fetch(link)).status, 200, link);
        }
        assert.deepEqual(await axeFinds(page), []);
        await page.close();
        // Tohlu's tarball holds the page's own files as served, and the
        // Swiss Ephemeris tarball is Debian's, with the library's C files.
        const folder = mkdtempSync(join(tmpdir(), 'tohlu-source-'));
        const tarball = links.find((l) => /tohlu-[\d.]+-web-source\.tar\.gz$/.test(l));
        const swe = links.find((l) => /libswe_[\d.]+\.orig\.tar\.gz$/.test(l));
        assert.ok(tarball && swe, links.join(' '));
        writeFileSync(join(folder, 't.tar.gz'), Buffer.from(await (await fetch(tarball)).arrayBuffer()));
        execFileSync('tar', ['-xzf', join(folder, 't.tar.gz'), '-C', folder]);
        const unpacked = join(folder, tarball.match(/(tohlu-[\d.]+)-web-source/)[1]);
        for (const file of ['tohlu.js', 'tohlu.css'])
            assert.ok(readFileSync(join(unpacked, 'web', file)).equals(readFileSync(join(site, file))), file);
        for (const file of ['almanac/ephemeris.cpp', 'plot/svg.cpp', 'scripts/web.sh', 'web/CMakeLists.txt'])
            assert.ok(readFileSync(join(unpacked, file)).equals(readFileSync(join(root, file))), file);
        const list = spawnSync('tar', ['-tzf', '-'], {input: Buffer.from(await (await fetch(swe)).arrayBuffer())});
        assert.match(list.stdout.toString(), /\/sweph\.c$/m);
        rmSync(folder, {recursive: true, force: true});
    });
});

describe('printing', () => {
    test('Print lays the worksheet alone on one A4 page, as the desktop\'s PDF', async () => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.print = () => { window.printed = (window.printed ?? 0) + 1; };
        });
        await page.goto(address, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        const texts = ['350', '41.7', '3', '29.8', 'N', '18', '25.3', '8', '15', 'N', '62', '30', 'W'];
        const ids = ['txtGHADeg', 'txtGHAMin', 'txtDecDeg', 'txtDecMin', 'cboDec', 'txtHoDeg', 'txtHoMin',
                     'txtLDeg', 'txtLMin', 'cboL', 'txtLoDeg', 'txtLoMin', 'cboLo'];
        for (const [k, id] of ids.entries()) {
            if (id.startsWith('cbo')) await page.select(`#${id}`, texts[k]);
            else {
                await page.click(`#${id}`);
                await page.keyboard.type(texts[k]);
            }
        }
        await page.click('#cmd211');
        await page.click('#printSheet');
        assert.equal(await page.evaluate(() => window.printed), 1);
        const sheet = await page.$eval('#worksheet', (e) => e.textContent);
        const folder = mkdtempSync(join(tmpdir(), 'tohlu-print-'));
        const pdf = join(folder, 'page.pdf');
        await page.pdf({path: pdf, preferCSSPageSize: true});
        const info = execFileSync('pdfinfo', [pdf]).toString();
        assert.match(info, /^Pages: +1$/m);
        assert.match(info, /^Page size: +59[45]\.\d+ x 841\.\d+ pts \(A4\)$/m);
        assert.match(info, /^Title: +Tohlu worksheet$/m);
        // The worksheet's lines and nothing else, column for column.
        const printed = execFileSync('pdftotext', ['-layout', pdf, '-']).toString();
        const words = (t) => t.split(/\s+/).filter(Boolean);
        assert.deepEqual(words(printed), words(sheet));
        rmSync(folder, {recursive: true, force: true});
        await page.close();
    });

    test('Print of the sight lays its sheet and, while the main form holds its figures, the worksheet after it', async () => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.print = () => { window.printed = (window.printed ?? 0) + 1; };
        });
        await page.goto(address, {waitUntil: 'load'});
        await page.waitForSelector('html[data-ready="true"]');
        for (const [id, text] of [['txtLDeg', '30'], ['txtLoDeg', '20'], ['txtDate', '2026-12-26'],
                                  ['txtUT', '14:23:05'], ['txtHsDeg', '27'], ['txtHsMin', '15.9'], ['txtHE', '3']]) {
            await page.click(`#${id}`);
            await page.keyboard.type(text);
        }
        await page.click('#cmdUse');
        await page.waitForFunction(() => document.getElementById('worksheet').textContent);
        await page.click('#cmdPrint');
        assert.equal(await page.evaluate(() => window.printed), 1);
        const [sheet, worksheet, printed, title] = await page.evaluate(() => [
            document.getElementById('txtSheet').textContent, document.getElementById('worksheet').textContent,
            document.getElementById('printDocument').textContent, document.title]);
        assert.equal(printed, sheet + '\n' + worksheet);
        assert.equal(title, 'Sight Sun 2026-12-26 14:23:05 UT');
        const folder = mkdtempSync(join(tmpdir(), 'tohlu-print-'));
        const pdf = join(folder, 'sight.pdf');
        await page.pdf({path: pdf, preferCSSPageSize: true});
        assert.match(execFileSync('pdfinfo', [pdf]).toString(), /^Pages: +1$/m);
        const words = (t) => t.split(/\s+/).filter(Boolean);
        assert.deepEqual(words(execFileSync('pdftotext', ['-layout', pdf, '-']).toString()), words(printed));
        rmSync(folder, {recursive: true, force: true});
        await page.close();
    });
});
