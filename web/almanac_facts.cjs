// SPDX-License-Identifier: GPL-3.0-or-later
// The build's one run of the sight module, in Node: the bodies of the
// form's list and the dates the ephemeris files cover, as the page states
// them, read by the core itself from the files the page serves.
//   node web/almanac_facts.cjs MODULE.js EPHEMERIS_FOLDER FILE...
// prints {"bodies": [...], "range": {"first": ..., "last": ...}} as JSON.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [modulePath, folder, ...files] = process.argv.slice(2);
const create = require(path.resolve(modulePath));
create({
    wasmBinary: fs.readFileSync(path.resolve(modulePath).replace(/\.js$/, '.wasm')),
    preRun: [(m) => {
        m.FS.mkdir('/ephe');
        for (const name of files) m.FS.writeFile(`/ephe/${name}`, fs.readFileSync(path.join(folder, name)));
    }],
}).then((m) => {
    const range = JSON.parse(m.UTF8ToString(m._tohlu_sight_range()));
    if (range.message) throw new Error(range.message);
    const bodies = JSON.parse(m.UTF8ToString(m._tohlu_sight_bodies()));
    process.stdout.write(JSON.stringify({bodies, range}) + '\n');
}).catch((e) => {
    process.stderr.write(`web: the sight module cannot read the ephemeris files: ${e.message ?? e}\n`);
    process.exit(1);
});
