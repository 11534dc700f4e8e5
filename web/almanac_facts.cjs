// SPDX-License-Identifier: GPL-3.0-or-later
// The build's one run of the sight module, in Node: the ephemeris files
// checked whole by the core (a damaged or unknown file stops the build),
// the bodies of the form's list and the dates the files cover, as the page
// states them, and the core's checksum of each part the build cut the
// files into, which the page's worker checks each fetched part against.
//   node web/almanac_facts.cjs MODULE.js EPHEMERIS_FOLDER PARTS_FOLDER FILE...
// prints {"bodies": [...], "range": {"first": ..., "last": ...},
// "files": [{"name", "size", "part", "sums": [...]}, ...]} as JSON; the
// parts are PARTS_FOLDER/FILE.0000 and on.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [modulePath, folder, partsFolder, ...files] = process.argv.slice(2);
const create = require(path.resolve(modulePath));
create({
    wasmBinary: fs.readFileSync(path.resolve(modulePath).replace(/\.js$/, '.wasm')),
    preRun: [(m) => {
        m.FS.mkdir('/ephe');
        for (const name of files) m.FS.writeFile(`/ephe/${name}`, fs.readFileSync(path.join(folder, name)));
    }],
}).then((m) => {
    const problem = m.UTF8ToString(m._tohlu_sight_files_problem());
    if (problem) throw new Error(problem);
    const range = JSON.parse(m.UTF8ToString(m._tohlu_sight_range()));
    if (range.message) throw new Error(range.message);
    const bodies = JSON.parse(m.UTF8ToString(m._tohlu_sight_bodies()));
    const hex = m._malloc(17);
    const checksum = (bytes) => {
        const at = m._malloc(Math.max(bytes.length, 1));
        m.HEAPU8.set(bytes, at);
        m._tohlu_sight_checksum(at, bytes.length, hex);
        m._free(at);
        return m.UTF8ToString(hex);
    };
    const parts = files.map((name) => {
        const whole = fs.readFileSync(path.join(folder, name));
        const names = fs.readdirSync(partsFolder).filter((p) => p.startsWith(`${name}.`)).sort();
        const cut = names.map((p) => fs.readFileSync(path.join(partsFolder, p)));
        // The parts, one after another, are the file checked above.
        if (!Buffer.concat(cut).equals(whole) || names.some((p, k) => p !== `${name}.${String(k).padStart(4, '0')}`))
            throw new Error(`the parts of ${name} in ${partsFolder} are not the file`);
        return {name, size: whole.length, part: cut[0].length, sums: cut.map(checksum)};
    });
    process.stdout.write(JSON.stringify({bodies, range, files: parts}) + '\n');
}).catch((e) => {
    process.stderr.write(`web: the sight module cannot read the ephemeris files: ${e.message ?? e}\n`);
    process.exit(1);
});
