// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of Tohlu: the fields, lists and commands of the window,
// each field run by the rules of the core's own table. The core decides
// (what a key filter takes, what a change rule flags, when the leave rule
// holds the focus, what a text reads as) and prints the worksheet; this
// file only wires those decisions to the page's events, in the order the
// window runs its rules.
//
// For checks and tools, the page tells of each message box the window
// would show and each beep by an event on the document: "tohlu-message"
// (detail: the text) and "tohlu-beep".
'use strict';

(() => {
    const $ = (id) => document.getElementById(id);

    // --- the core ---------------------------------------------------------

    function bindCore(m) {
        let scratch = 0, scratchSize = 0;
        // The texts, each ended by a NUL, in one buffer kept for the next call.
        function put(texts) {
            let size = 0;
            for (const t of texts) size += m.lengthBytesUTF8(t) + 1;
            if (size > scratchSize) {
                if (scratch) m._free(scratch);
                scratchSize = Math.max(size, 256);
                scratch = m._malloc(scratchSize);
            }
            let at = scratch;
            for (const t of texts) at += m.stringToUTF8(t, at, size - (at - scratch)) + 1;
            return scratch;
        }
        return {
            rules: () => JSON.parse(m.UTF8ToString(m._tohlu_rules_json())),
            keyAccepts: (field, code, holdsPoint, selectionStart) =>
                m._tohlu_key_accepts(field, code, holdsPoint ? 1 : 0, selectionStart) === 1,
            value: (text) => m._tohlu_field_value(put([text])),
            outOfRange: (field, value, partnerValue) =>
                m._tohlu_out_of_range(field, value, partnerValue) === 1,
            holdsTheFocus: (field, value) => m._tohlu_holds_the_focus(field, value) === 1,
            sightRules: () => JSON.parse(m.UTF8ToString(m._tohlu_sight_rules_json())),
            sightAccepts: (field, text) => m._tohlu_sight_accepts(field, put([text])) === 1,
            sightOutOfRange: (field, text, partner) =>
                m._tohlu_sight_out_of_range(field, put([text, partner])) === 1,
            sightHolds: (field, text, partner) => m._tohlu_sight_holds(field, put([text, partner])) === 1,
            press(texts) {
                const stopped = m._tohlu_press(put(texts)) === 1;
                return stopped ? {message: m.UTF8ToString(m._tohlu_message())}
                               : {sheet: m.UTF8ToString(m._tohlu_sheet()),
                                  sentence: m.UTF8ToString(m._tohlu_sentence()),
                                  warnings: m.UTF8ToString(m._tohlu_warnings())};
            },
            plotSight: () => JSON.parse(m.UTF8ToString(m._tohlu_plot_sight())),
            clear: () => m._tohlu_clear(),
        };
    }

    // --- the voice: messages and the beep -----------------------------------

    let audio = null;
    function beep() {
        document.dispatchEvent(new CustomEvent('tohlu-beep'));
        try {
            audio = audio || new AudioContext();
            const tone = audio.createOscillator(), gain = audio.createGain();
            tone.frequency.value = 880;
            gain.gain.value = 0.05;
            tone.connect(gain).connect(audio.destination);
            tone.start();
            tone.stop(audio.currentTime + 0.06);
        } catch (e) {
            // No sound on this machine: the refusal is still seen in the field.
        }
    }

    function message(text) {
        const line = $('message');
        // Emptied first, so that the same message again is heard again.
        line.textContent = '';
        line.textContent = text;
        document.dispatchEvent(new CustomEvent('tohlu-message', {detail: text}));
    }

    function clearMessage() {
        if ($('message').textContent) $('message').textContent = '';
    }

    // --- the fields and their rules -------------------------------------------

    let core, table, fields = [], byId = {};

    function value(f) {
        return core.value(f.el.value);
    }

    // A field's colour, and what a screen reader hears of it: red is out of
    // range, described by its flag. The sight form's fields are painted so too.
    function paintField(f, colour) {
        f.el.dataset.colour = colour;
        const red = colour === 'red';
        f.el.setAttribute('aria-invalid', red ? 'true' : 'false');
        f.flag.hidden = !red;
        if (red) {
            f.el.setAttribute('aria-errormessage', f.flag.id);
            f.el.setAttribute('aria-describedby', f.flag.id);
        } else {
            f.el.removeAttribute('aria-errormessage');
            f.el.removeAttribute('aria-describedby');
        }
    }

    function paint(f, colour) {
        paintField(f, colour);
        if (colour !== 'red' && $('message').textContent === 'Out of Range' &&
                !fields.some((g) => g.el.dataset.colour === 'red'))
            clearMessage();
    }

    function flag(f) {
        paint(f, 'red');
        message('Out of Range');
    }

    function lock(f) {
        f.el.disabled = true;
        paint(f, 'locked');
    }

    // The change rules, step by step as the window runs them: each test
    // reads the values afresh, as a nested rule may come between two steps.
    const changeRules = {
        range(f) {
            paint(f, 'normal');
            if (core.outOfRange(f.rule.index, value(f), 0)) flag(f);
        },
        locking(f) {
            const minutes = f.partner, limit = f.rule.limit;
            if (value(f) !== limit) minutes.el.disabled = false;
            if (value(f) === limit) lock(minutes);
            paint(f, 'normal');
            if (core.outOfRange(f.rule.index, value(f), value(minutes))) flag(f);
            // Above the limit the minutes keep whatever colour they had.
            if (value(f) < limit) paint(minutes, 'normal');
        },
        hoDegrees(f) {
            const minutes = f.partner, limit = f.rule.limit;
            paint(f, 'normal');
            paint(minutes, 'normal');
            if (core.outOfRange(f.rule.index, value(f), value(minutes))) flag(f);
            // Unlike the locking rule, the minutes are locked after the
            // message, and above the limit they stay as they were.
            if (value(f) === limit) lock(minutes);
            if (value(f) < limit) {
                paint(minutes, 'normal');
                minutes.el.disabled = false;
            }
        },
        hoMinutes(f) {
            const degrees = f.partner;
            paint(f, 'normal');
            if (core.outOfRange(f.rule.index, value(f), value(degrees))) flag(f);
            // A negative altitude is the minutes alone: the degrees are
            // emptied (their own rule runs, where they held text) and locked.
            if (value(f) < 0) {
                setText(degrees, '');
                paint(degrees, 'locked');
                degrees.el.disabled = true;
            }
            if (value(f) >= 0) {
                degrees.el.disabled = false;
                paint(degrees, 'normal');
            }
        },
    };

    // Every change of a field's text runs its change rule at once, however
    // the text came; the same text again is no change.
    function changed(f) {
        if (f.el.value === f.text) return;
        f.text = f.el.value;
        changeRules[f.rule.change](f);
    }

    // Text set by the page itself, past the key filter, cut at the field's
    // length as the window's field cuts it.
    function setText(f, text) {
        f.el.value = text.slice(0, f.rule.maxLength);
        changed(f);
    }

    function selection(f) {
        return [f.el.selectionStart ?? f.el.value.length, f.el.selectionEnd ?? f.el.value.length];
    }

    // Whether the field's key filter takes the character code; a refusal
    // beeps.
    function keyPress(f, code) {
        const [start] = selection(f);
        const accepted = core.keyAccepts(f.rule.index, code, f.el.value.includes('.'), start);
        if (!accepted) beep();
        return accepted;
    }

    // One accepted character in place of the selection, when the field has
    // room for it.
    function insert(f, c) {
        const [start, end] = selection(f);
        const text = f.el.value;
        const kept = text.length - (end - start);
        const put = kept + c.length <= f.rule.maxLength ? c : '';
        f.el.value = text.slice(0, start) + put + text.slice(end);
        const caret = start + put.length;
        f.el.setSelectionRange(caret, caret);
        changed(f);
    }

    function backspace(f) {
        const [start, end] = selection(f);
        const text = f.el.value;
        if (start === end && start === 0) return;
        const from = start === end ? start - 1 : start;
        f.el.value = text.slice(0, from) + text.slice(end);
        f.el.setSelectionRange(from, from);
        changed(f);
    }

    // Text that comes other than by single keys (an input method's commit,
    // a paste, a phone's keyboard), typed a character at a time through the
    // key filter. A character beyond the first plane is one key, met by the
    // filter as its first half. A paste ends at the first character the
    // filter refuses, as the window's does.
    function type(f, text, pasted = false) {
        for (const c of text) {
            const code = c.charCodeAt(0);
            if (!keyPress(f, code)) {
                if (pasted) return;
                continue;
            }
            if (code === 8)
                backspace(f);
            else
                insert(f, c);
        }
    }

    // The character code a key types, as the window's key-press handler
    // sees it, for the keys the page must meet before the browser does: the
    // editing keys and the control keys. Printable characters arrive as
    // text input instead (typed, composed or from a phone's keyboard).
    function controlCode(e) {
        if (e.altKey || e.metaKey) return null;
        switch (e.key) {
        case 'Backspace': return e.ctrlKey ? 127 : 8;
        case 'Enter': return e.ctrlKey ? 10 : 13;
        case 'Escape': return 27;
        default: break;
        }
        // The keypad's decimal key types the point whatever the layout.
        if (e.code === 'NumpadDecimal' && e.key === ',') return 46;
        // The browser's editing keys: select all, copy, cut, undo, redo,
        // and Ctrl+H, the backspace of terminals. Ctrl+V is the browser's
        // paste, which comes back as text to type; the browser's own keys
        // (find, print, reload...) are left to it.
        if (e.ctrlKey && e.key.length === 1 && 'acxyzh'.includes(e.key.toLowerCase()))
            return e.key.toLowerCase().charCodeAt(0) - 96;
        return null;
    }

    function onKeyDown(f, e) {
        if (e.isComposing) return;
        if (e.key === 'Tab' && !e.ctrlKey && !e.altKey) {
            if (!focusMayLeave()) e.preventDefault();
            return;
        }
        const code = controlCode(e);
        if (code === null) return;
        e.preventDefault();
        if (!keyPress(f, code)) return;
        if (code === 8)
            backspace(f);
        else
            insert(f, String.fromCharCode(code));
    }

    function onBeforeInput(f, e) {
        switch (e.inputType) {
        case 'insertText':
        case 'insertReplacementText':
        case 'insertFromPaste':
        case 'insertFromPasteAsQuotation':
        case 'insertFromYank':
        case 'insertLineBreak': {
            e.preventDefault();
            const text = e.inputType === 'insertLineBreak' ? '\r'
                         : e.data ?? e.dataTransfer?.getData('text/plain') ?? '';
            type(f, text, e.inputType.startsWith('insertFrom'));
            return;
        }
        case 'insertCompositionText':
            return;  // taken back and typed when the composition ends
        case 'deleteContentBackward':
        case 'deleteContentForward':
        case 'deleteWordBackward':
        case 'deleteWordForward':
        case 'deleteSoftLineBackward':
        case 'deleteSoftLineForward':
        case 'deleteHardLineBackward':
        case 'deleteHardLineForward':
        case 'deleteContent':
            return;  // the field deletes; its change rule follows
        default:
            // Drops, cuts, undo and redo would bring or take text past the
            // rules.
            e.preventDefault();
        }
    }

    // An input method shows what it composes; what it commits is taken out
    // again and typed through the key filter.
    function onCompositionStart(f) {
        const [start, end] = selection(f);
        f.composing = {text: f.el.value, start, end};
    }

    function onCompositionEnd(f, e) {
        const before = f.composing;
        f.composing = null;
        if (!before) return;
        f.el.value = before.text;
        f.el.setSelectionRange(before.start, before.end);
        type(f, e.data || '');
    }

    function focusedField() {
        return fields.find((f) => f.el === document.activeElement) || null;
    }

    // The leave rule of the field that holds the focus, the main form's or
    // the sight form's: false keeps the focus there, and whatever asked for
    // the move must not act.
    function focusMayLeave() {
        const f = focusedField();
        if (f) return !core.holdsTheFocus(f.rule.index, value(f));
        const g = focusedSightField();
        return !g || !sightHeld(g);
    }

    let focusingClick = null, pressRefused = false;

    function selectAll(f) {
        f.el.setSelectionRange(0, f.el.value.length);
    }

    function attachRules(f) {
        const el = f.el;
        el.maxLength = f.rule.maxLength;
        el.title = f.rule.tooltip;
        el.setAttribute('aria-label', f.rule.name);
        el.setAttribute('autocomplete', 'off');
        el.setAttribute('autocapitalize', 'off');
        el.setAttribute('spellcheck', 'false');
        el.setAttribute('inputmode', {digits: 'numeric', decimal: 'decimal'}[f.rule.filter] || 'text');
        el.addEventListener('keydown', (e) => onKeyDown(f, e));
        el.addEventListener('beforeinput', (e) => onBeforeInput(f, e));
        el.addEventListener('input', (e) => {
            if (!e.isComposing && !f.composing) changed(f);
        });
        el.addEventListener('compositionstart', () => onCompositionStart(f));
        el.addEventListener('compositionend', (e) => onCompositionEnd(f, e));
        el.addEventListener('cut', (e) => e.preventDefault());
        el.addEventListener('dragstart', (e) => e.preventDefault());
        el.addEventListener('drop', (e) => e.preventDefault());
        el.addEventListener('focus', () => {
            selectAll(f);
            $('fieldRange').textContent = `${f.rule.name}: ${f.rule.tooltip}`;
        });
        el.addEventListener('mouseup', (e) => {
            // The click that brought the focus keeps the whole text selected.
            if (focusingClick !== f) return;
            focusingClick = null;
            e.preventDefault();
            selectAll(f);
        });
        el.addEventListener('blur', () => {
            $('fieldRange').textContent = '';
            // A move of the focus that no press or key asked for (a script,
            // an assistive tool): taken back while the leave rule holds.
            if (document.hasFocus() && core.holdsTheFocus(f.rule.index, value(f)))
                setTimeout(() => el.focus(), 0);
        });
    }

    // A press on the page may move the focus away from the field that holds
    // it: refused before the focus moves, and its click with it.
    function onPointerDown(e) {
        const f = focusedField() ?? focusedSightField();
        if (f && e.target === f.el) return;
        const into = fields.find((g) => g.el === e.target);
        if (!focusMayLeave()) {
            e.preventDefault();
            pressRefused = true;
            return;
        }
        focusingClick = into && document.activeElement !== into.el ? into : null;
    }

    function onClickCapture(e) {
        if (!pressRefused) return;
        pressRefused = false;
        e.preventDefault();
        e.stopImmediatePropagation();
    }

    // The guard of the leave rule on each control the focus can go to, not
    // on the document: a listener on an ancestor would make a screen reader
    // call every line of text under it clickable. A press elsewhere (the
    // page's text) moves the focus nowhere the blur rule does not take back.
    function guard(el) {
        el.addEventListener('mousedown', onPointerDown);
        el.addEventListener('click', onClickCapture, true);
    }

    // --- the commands -------------------------------------------------------------

    let printedAt = null;

    // The block keeps where it was scrolled to, so that two sheets are
    // compared column by column; only what changes is touched.
    function showSheet(text) {
        $('worksheet').textContent = text;
        for (const id of ['copySheet', 'saveSheet', 'printSheet'])
            if ($(id).disabled !== !text) $(id).disabled = !text;
        if ($('sheetStatus').textContent) $('sheetStatus').textContent = '';
    }

    // A list's choice is its plain name on the page ("S"), as a form filler
    // or a script sets it; the core reads the list's own item ("S ").
    const listItems = {};

    function entryTexts() {
        return table.entries.map((id) => (id in listItems
            ? listItems[id].find((item) => item.trim() === $(id).value) ?? $(id).value
            : $(id).value));
    }

    // The result heard in one sentence, the warnings after it as the
    // window says them; on the screen the warnings stand once, in the
    // warning line under it.
    function showResult(sentence, warnings = '') {
        const result = $('result');
        if (result.firstChild) result.textContent = '';
        if ($('warning').textContent !== warnings) $('warning').textContent = warnings;
        if (!sentence) return;
        const seen = document.createElement('span');
        seen.textContent = sentence;
        result.append(seen);
        if (!warnings) return;
        const heard = document.createElement('span');
        heard.className = 'unseen';
        heard.textContent = '. Warning: ' + warnings.split('\n\n').join(' ');
        result.append(heard);
    }

    // Reduces the sight as the fields hold it and prints its worksheet, or
    // tells why the reduction stopped.
    function cmd211() {
        clearMessage();
        const result = core.press(entryTexts());
        if (result.message !== undefined) {
            showSheet('');
            showResult('');
            message(result.message);
            schedulePlot();
            return;
        }
        printedAt = new Date();
        showSheet(result.sheet);
        schedulePlot();
        // The worksheet stays; the warnings say where it cannot be trusted,
        // as the window's message box after it does, heard after the result.
        showResult(result.sentence, result.warnings);
        if (result.warnings)
            document.dispatchEvent(new CustomEvent('tohlu-message', {detail: result.warnings}));
    }

    // The focus goes to GHA degrees first, then the fields are emptied.
    function clearFields(count) {
        fields[0].el.focus();
        for (const f of fields.slice(0, count)) setText(f, '');
        core.clear();
        showSheet('');
        showResult('');
        clearMessage();
        schedulePlot();
    }

    const commands = {
        cmd211: () => cmd211(),
        cmdClear: () => clearFields(fields.length),
        cmdClearSome: () => clearFields(6),
    };
    const accessKeys = {h: 'cmd211', a: 'cmdClear', c: 'cmdClearSome', w: 'cmdWork', u: 'cmdUse'};

    function onAccessKey(e) {
        if (!e.altKey || e.ctrlKey || e.metaKey) return;
        // The letter of the layout; on a Mac, Option changes the letter, so
        // the key's place names it there.
        let letter = e.key.length === 1 ? e.key.toLowerCase() : '';
        if (!(letter in accessKeys) && /^Key[A-Z]$/.test(e.code)) letter = e.code[3].toLowerCase();
        const id = accessKeys[letter];
        if (!id) return;
        e.preventDefault();
        if (!focusMayLeave()) return;
        // Focused and clicked at once, as a click does.
        $(id).focus();
        $(id).click();
    }

    function pad(n) {
        return String(n).padStart(2, '0');
    }

    // A name that tells worksheets apart by the local time they were
    // printed: tohlu-2026-12-22-0915.txt.
    function proposedFileName(at) {
        return `tohlu-${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}-` +
               `${pad(at.getHours())}${pad(at.getMinutes())}.txt`;
    }

    async function copySheet() {
        const text = $('worksheet').textContent;
        if (!text) return;
        try {
            await navigator.clipboard.writeText(text);
            $('sheetStatus').textContent = 'Worksheet copied.';
        } catch (e) {
            $('sheetStatus').textContent = 'Cannot copy the worksheet: ' + e.message;
        }
    }

    function saveSheet() {
        const text = $('worksheet').textContent;
        if (!text) return;
        const url = URL.createObjectURL(new Blob([text], {type: 'text/plain;charset=utf-8'}));
        const link = document.createElement('a');
        link.href = url;
        link.download = proposedFileName(printedAt || new Date());
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }


    // --- the whole sight: Tohlu Sight's form ----------------------------------------

    // The sight form's fields and the plot's: their names, tooltips,
    // lengths, key filters, ranges and leave rules are the core's table, as
    // the sight and plot windows', and so are its lists' names and items.

    let sightWorker = null, sightAsked = 0;
    const sightAnswers = new Map();

    // The worker is started the first time the form is entered: the page
    // without the almanac loads as fast as before.
    function sightCore() {
        if (!sightWorker) {
            sightWorker = new Worker('sight_worker.js');
            sightWorker.onmessage = (e) => {
                const answer = sightAnswers.get(e.data.id);
                sightAnswers.delete(e.data.id);
                answer?.(e.data);
            };
        }
        return sightWorker;
    }

    function ask(op, data = {}) {
        const id = ++sightAsked;
        return new Promise((done) => {
            sightAnswers.set(id, done);
            sightCore().postMessage({id, op, ...data});
        });
    }

    const workInWorker = (texts, student) => ask('work', {texts, student});

    let sightFieldsByName = {}, sightFieldList = [], studentFields = [], worked = null, workedAt = null,
        workedTitle = '', putInTohlu = null;

    function sightMessage(text) {
        const line = $('sightMessage');
        line.textContent = '';
        line.textContent = text;
        document.dispatchEvent(new CustomEvent('tohlu-message', {detail: text}));
    }

    function flagSight(f) {
        paintField(f, 'red');
        f.say('Out of Range');
    }

    const partnerText = (f) => (f.rule.partner ? $(f.rule.partner).value : '');

    // The change rule: flagged out of range as the core's range has it; Hs
    // degrees lock their minutes at 90, as the main form's degrees do.
    function checkSightRange(f) {
        const out = core.sightOutOfRange(f.rule.index, f.el.value, partnerText(f));
        if (f.rule.range !== 'degrees' || !f.partner) {
            paintField(f, 'normal');
            if (out) flagSight(f);
            return;
        }
        const minutes = f.partner, limit = 90, degrees = core.value(f.el.value);
        if (degrees !== limit) minutes.el.disabled = false;
        if (degrees === limit) {
            minutes.el.disabled = true;
            paintField(minutes, 'locked');
        }
        paintField(f, 'normal');
        if (out) flagSight(f);
        // Above the limit the minutes keep whatever colour they had.
        if (degrees < limit) paintField(minutes, 'normal');
    }

    function focusedSightField() {
        return sightFieldList.find((f) => f.el === document.activeElement) || null;
    }

    // The leave rule: a field it holds that the change rule has not flagged
    // is flagged then, so that the navigator hears why the focus stays.
    function sightHeld(f) {
        const held = core.sightHolds(f.rule.index, f.el.value, partnerText(f));
        if (held && f.el.dataset.colour !== 'red') flagSight(f);
        return held;
    }

    function sightChanged(f) {
        if (f.el.value === f.text) return;
        f.text = f.el.value;
        checkSightRange(f);
    }

    // Typed text, a character at a time through the field's filter; a paste
    // ends at the first character it refuses, as the main form's does.
    function sightType(f, text, pasted = false) {
        for (const c of text) {
            const [start, end] = [f.el.selectionStart ?? f.el.value.length, f.el.selectionEnd ?? f.el.value.length];
            const next = f.el.value.slice(0, start) + c + f.el.value.slice(end);
            // Beyond the field's length nothing more fits: dropped unheard,
            // as the window's field drops it.
            if (next.length > f.rule.maxLength) return;
            if (!core.sightAccepts(f.rule.index, next)) {
                beep();
                if (pasted) return;
                continue;
            }
            f.el.value = next;
            f.el.setSelectionRange(start + c.length, start + c.length);
            sightChanged(f);
        }
    }

    function attachSightRules(f) {
        const el = f.el;
        el.maxLength = f.rule.maxLength;
        el.title = f.rule.tooltip;
        el.setAttribute('aria-label', f.rule.name);
        el.setAttribute('autocapitalize', 'off');
        el.setAttribute('spellcheck', 'false');
        el.setAttribute('inputmode', f.rule.leadingSign || f.rule.separators.includes(':') ||
                                     f.rule.separators.includes('-') ? 'text' : 'decimal');
        el.addEventListener('beforeinput', (e) => {
            if (e.inputType === 'insertCompositionText' || e.inputType.startsWith('delete')) return;
            e.preventDefault();
            if (!e.inputType.startsWith('insert')) return;
            const text = e.data ?? e.dataTransfer?.getData('text/plain') ?? '';
            sightType(f, text, e.inputType.startsWith('insertFrom'));
        });
        el.addEventListener('compositionend', (e) => {
            const typed = e.data || '';
            el.value = f.text;
            sightType(f, typed);
        });
        el.addEventListener('input', (e) => {
            if (!e.isComposing) sightChanged(f);
        });
        el.addEventListener('drop', (e) => e.preventDefault());
        el.addEventListener('keydown', (e) => {
            if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !focusMayLeave()) e.preventDefault();
        });
        el.addEventListener('focus', () => {
            el.setSelectionRange(0, el.value.length);
            $('fieldRange').textContent = '';
        });
        el.addEventListener('blur', () => {
            // A move of the focus that no press or key asked for (a script,
            // an assistive tool): taken back while the leave rule holds.
            if (document.hasFocus() && sightHeld(f)) setTimeout(() => el.focus(), 0);
        });
    }

    // The limb is the Sun's and the Moon's only.
    function bodyChanged() {
        const kind = $('cboBody').selectedOptions[0]?.dataset.kind;
        $('cboLimb').disabled = kind !== 'sun' && kind !== 'moon';
    }

    // The form's texts in its column order, as the sight window writes them:
    // Hs as "27 15.9", the index error signed, the height with its unit,
    // the limb by its letter.
    function sightTexts() {
        const v = (id) => $(id).value;
        const deg = v('txtHsDeg'), min = v('txtHsMin');
        const hs = deg || min ? `${deg || '0'} ${min || '0'}` : '';
        const ie = v('txtIE') ? ($('cboIE').selectedIndex === 1 ? '-' : '') + v('txtIE') : '';
        const he = v('txtHE') ? v('txtHE') + ($('cboHE').selectedIndex === 1 ? ' ft' : '') : '';
        const limb = $('cboLimb').disabled ? '' : v('cboLimb').slice(0, 1);
        return [v('cboBody'), v('txtDate'), v('txtUT'), hs, ie, he, limb, v('txtTemp'), v('txtPressure')];
    }

    function showSightSheet(text) {
        $('txtSheet').textContent = text;
        for (const id of ['cmdCopy', 'cmdSave', 'cmdPrint']) $(id).disabled = !text;
        $('sightStatus').textContent = '';
    }

    // The figures heard in one sentence, the warnings after them and then
    // the hand-back of the student's figures, as the window says them; on
    // the screen the warnings stand below it and the hand-back on the sheet.
    function showSightResult(sentence, warnings, handBack = []) {
        const result = $('sightResult');
        result.textContent = '';
        $('sightWarning').textContent = warnings.join('\n\n');
        if (!sentence) return;
        const seen = document.createElement('span');
        seen.textContent = sentence;
        result.append(seen);
        const heard = (text) => {
            const span = document.createElement('span');
            span.className = 'unseen';
            span.textContent = text;
            result.append(span);
        };
        if (warnings.length) heard('. Warning: ' + warnings.join(' '));
        if (handBack.length) heard('. ' + handBack.join('. '));
    }

    // The student's figures as the core marks them: the ten fields in the
    // table's order and the lists' choices by their places, with the main
    // form's entries, whose DR the sight is reduced from.
    function studentFigures() {
        return {entries: entryTexts(), fields: studentFields.map((f) => f.el.value),
                decName: $('cboStudentDecName').selectedIndex,
                direction: $('cboStudentDirection').selectedIndex};
    }

    // Works the sight as the form holds it; a refusal says why and leaves no
    // sheet of another sight beside it.
    async function cmdWork() {
        $('sightMessage').textContent = '';
        $('cmdWork').setAttribute('aria-busy', 'true');
        const answer = await workInWorker(sightTexts(), studentFigures());
        $('cmdWork').removeAttribute('aria-busy');
        putInTohlu = null;
        const result = answer.result;
        if (answer.error || result.refusal) {
            worked = null;
            showSightSheet('');
            showSightResult('', []);
            sightMessage(answer.error ? `The almanac cannot work the sight: ${answer.error}` : result.refusal);
            return null;
        }
        worked = result;
        workedAt = new Date();
        const texts = sightTexts();
        workedTitle = `${texts[0]} ${texts[1]} ${texts[2]} UT`;
        // The student's figures that do not agree, after a blank line.
        const handBack = result.handBack ?? [];
        showSightSheet(result.sheet + (handBack.length ? '\n' + handBack.join('\n') + '\n' : ''));
        showSightResult(`GHA ${result.gha}, Dec ${result.dec}, Ho ${result.ho}`, result.warnings, handBack);
        // The sheet stays: the warnings say where its figures are less reliable.
        if (result.warnings.length)
            document.dispatchEvent(new CustomEvent('tohlu-message', {detail: result.warnings.join('\n\n')}));
        document.dispatchEvent(new CustomEvent('tohlu-sight-worked', {detail: answer.ms}));
        return result;
    }

    // Works the sight, types its GHA, Dec and Ho into the main form as the
    // navigator would (each field's change rule running, the degrees before
    // their minutes) and presses Tohlu.
    async function cmdUse() {
        const result = await cmdWork();
        if (!result) return;
        if (result.entriesRefusal) {
            sightMessage(result.entriesRefusal);
            return;
        }
        const held = focusedField();
        if (held && core.holdsTheFocus(held.rule.index, value(held))) {
            sightMessage(`Tohlu cannot work the sight: the main window's ${held.rule.name} ` +
                         'holds a value beyond its limit.');
            return;
        }
        for (const f of fields)
            if (f.rule.id in result.entries) setText(f, result.entries[f.rule.id]);
        $('cboDec').value = result.entries.cboDec.trim();
        putInTohlu = {...result.entries};
        cmd211();
    }

    // The sheets as the sight window copies and saves them: the main
    // worksheet goes with the sight while the main form still holds its
    // GHA, Dec and Ho.
    function sightDocument() {
        let text = $('txtSheet').textContent;
        const main = $('worksheet').textContent;
        const holds = putInTohlu && Object.entries(putInTohlu).every(
            ([id, t]) => (id in listItems ? $(id).value === t.trim() : $(id).value === t));
        if (holds && main) text += '\n' + main;
        return text;
    }

    async function copySheets() {
        try {
            await navigator.clipboard.writeText(sightDocument());
            $('sightStatus').textContent = 'Sheets copied.';
        } catch (e) {
            $('sightStatus').textContent = 'Cannot copy the sheets: ' + e.message;
        }
    }

    function saveSheets() {
        const url = URL.createObjectURL(new Blob([sightDocument()], {type: 'text/plain;charset=utf-8'}));
        const link = document.createElement('a');
        link.href = url;
        link.download = proposedFileName(workedAt || new Date()).replace(/^tohlu-/, 'tohlu-sight-');
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    // The sight form's lists and the student's, named and filled from the
    // core's table before the main form's: a screen reader tells each list
    // filled, and the last it tells of must be one before the field the page
    // starts in.
    function buildSightLists() {
        for (const list of core.sightRules().lists) {
            $(list.id).setAttribute('aria-label', list.name);
            for (const item of list.items) $(list.id).add(new Option(item, item));
            $(list.id).selectedIndex = 0;
        }
    }

    function buildSight() {
        // The sight form's fields and the plot's, each flagged and said
        // under its own form; the student's figures are flagged under their
        // group and said under the sight form, as the window's are.
        const sightRules = core.sightRules();
        for (const rule of sightRules.fields) {
            const el = $(rule.id);
            if (!el) continue;
            const inPlot = $('plotForm').contains(el);
            const f = {rule, el, text: '', say: inPlot ? plotMessage : sightMessage};
            const mark = document.createElement('span');
            mark.id = rule.id + 'Flag';
            mark.className = 'flag';
            mark.hidden = true;
            mark.textContent = rule.name + ': Out of Range';
            $(inPlot ? 'plotFlags' : rule.students ? 'studentFlags' : 'sightFlags').append(mark);
            if (rule.students) studentFields.push(f);
            f.flag = mark;
            sightFieldsByName[rule.id] = f;
            sightFieldList.push(f);
            attachSightRules(f);
            f.el.dataset.colour = 'normal';
            f.el.setAttribute('aria-invalid', 'false');
        }
        // The degrees' partner is the minutes, whose own partner reads back.
        const hsDeg = sightFieldsByName.txtHsDeg;
        if (hsDeg) hsDeg.partner = sightFieldsByName[hsDeg.rule.partner];
        $('cboLimb').setAttribute('aria-label', 'Limb');
        $('cboBody').addEventListener('change', bodyChanged);
        $('cboHE').addEventListener('change', () => checkSightRange(sightFieldsByName.txtHE));
        bodyChanged();
        const command = (id, run) => $(id).addEventListener('click', () => {
            if (focusMayLeave()) run();
        });
        command('cmdWork', cmdWork);
        command('cmdUse', cmdUse);
        command('cmdCopy', copySheets);
        command('cmdSave', saveSheets);
        command('cmdPrint', () => worked && printDocument(sightDocument(), `Sight ${workedTitle}`));
        $('sightForm').addEventListener('focusin', () => sightCore(), {once: true});
        $('sightForm').addEventListener('submit', (e) => e.preventDefault());
        $('sightForm').inert = false;
        $('grpStudent').inert = false;
    }

    // --- the plotting sheet and the fix: Tohlu Plot ------------------------------------

    let fixSights = [], plotRun = null, fixTime = '', plotted = null, plotZoom = 1;

    // The worksheet's sight as the plot takes it, with its body while the
    // main form still holds the sight that Use in Tohlu put there.
    function worksheetSight() {
        const r = core.plotSight();
        if (!r) return null;
        const holds = putInTohlu && Object.entries(putInTohlu).every(
            ([id, t]) => (id in listItems ? $(id).value === t.trim() : $(id).value === t));
        return {...r, ut: NaN, body: holds && worked ? worked.body : ''};
    }

    const sameSight = (a, b) => a.L === b.L && a.Lo === b.Lo && a.zn === b.zn &&
        a.intercept === b.intercept && a.direction === b.direction &&
        (Number.isNaN(a.ut) ? Number.isNaN(b.ut) : a.ut === b.ut);

    const figuresOf = (s) => [s.L, s.Lo, s.zn, s.intercept, s.direction ? s.direction.charCodeAt(0) : 0, s.ut];

    function plotMessage(text) {
        const line = $('plotMessage');
        line.textContent = '';
        line.textContent = text;
        document.dispatchEvent(new CustomEvent('tohlu-message', {detail: text}));
    }

    // The sheet drawn again once the press that changed the worksheet is
    // done: a press lays out its worksheet first, and presses in a row draw
    // the sheet once.
    let plotPending = null;
    function schedulePlot() {
        $('plotArea').setAttribute('aria-busy', 'true');
        plotPending ??= setTimeout(async () => {
            plotPending = null;
            await refreshPlot();
            if (!plotPending) $('plotArea').removeAttribute('aria-busy');
        }, 0);
    }

    // Draws the fix, or the worksheet's line, or says there is nothing to
    // draw; the sentences under the sheet are what a screen reader hears of it.
    async function refreshPlot() {
        const sight = worksheetSight();
        if ($('plotAddToFix').disabled !== !sight) $('plotAddToFix').disabled = !sight;
        if ($('plotClearFix').disabled !== !fixSights.length) $('plotClearFix').disabled = !fixSights.length;
        if (!sight && !fixSights.length) {
            plotted = null;
            $('plotArea').replaceChildren();
            $('plotLines').textContent = 'No sight to plot: work a sight with Tohlu, then its line is drawn here.';
            for (const id of ['plotSaveSvg', 'plotSavePdf']) $(id).disabled = true;
            return null;
        }
        const figures = [plotRun ? 1 : 0, plotRun?.course ?? 0, plotRun?.speed ?? 0,
                         ...(sight ? figuresOf(sight) : [NaN, 0, 0, 0, 0, NaN])];
        for (const s of fixSights) figures.push(...figuresOf(s));
        const answer = await ask('plot', {figures, count: fixSights.length, title: `Fix ${fixTime}`,
                                          bodies: [sight?.body ?? '', ...fixSights.map((s) => s.body)]});
        if (answer.error) {
            plotMessage(`The plotting sheet cannot be drawn: ${answer.error}`);
            return null;
        }
        plotted = answer.result;
        const svg = new DOMParser().parseFromString(plotted.svg, 'image/svg+xml').documentElement;
        svg.setAttribute('aria-hidden', 'true');
        $('plotArea').replaceChildren(document.importNode(svg, true));
        const lines = [];
        if (fixSights.length) {
            lines.push(plotted.fix, ...plotted.lines);
            const inFix = sight && fixSights.some((s) => sameSight({...s, ut: NaN}, sight));
            if (sight && !inFix) lines.push(`The worksheet's sight, not in the fix: ${plotted.sight}`);
        } else {
            lines.push(plotted.sight);
        }
        $('plotLines').textContent = lines.join('\n');
        for (const id of ['plotSaveSvg', 'plotSavePdf']) $(id).disabled = false;
        return plotted;
    }

    // A course in degrees true or a speed in knots as typed: a number in range.
    function readNumber(text, least, most) {
        const t = text.trim();
        if (!/^[-+]?(\d+\.?\d*|\.\d+)$/.test(t)) return null;
        const value = Number(t);
        return value >= least && value <= most ? value : null;
    }

    // The run, both figures or neither: undefined when it cannot be read.
    function readRun(tell) {
        const course = $('plotCourse').value.trim(), speed = $('plotSpeed').value.trim();
        if (!course && !speed) return null;
        const c = readNumber(course, 0, 360), v = readNumber(speed, 0, 60);
        if (c === null || v === null) {
            if (tell)
                plotMessage('A running fix needs both the course, 0 to 360 degrees true, and the speed, ' +
                            `0 to 60 knots: "${course}" and "${speed}" cannot be read.`);
            return undefined;
        }
        return {course: c, speed: v};
    }

    async function addToFix() {
        $('plotMessage').textContent = '';
        const sight = worksheetSight();
        if (!sight) {
            plotMessage('No sight to add: work a sight with Tohlu first.');
            return;
        }
        const typed = $('plotUt').value.trim();
        const time = (await ask('time', {text: typed})).result ?? {};
        if (time.ut === undefined) {
            plotMessage(typed ? `UT "${typed}" is no time: write it as hh:mm or hh:mm:ss, from 00:00 to 23:59:59.`
                              : "Give the sight's UT to add it to the fix, as hh:mm or hh:mm:ss.");
            $('plotUt').focus();
            $('plotUt').select();
            return;
        }
        const run = readRun(true);
        if (run === undefined) return;
        sight.ut = time.ut;
        if (fixSights.some((s) => sameSight(s, sight))) {
            plotMessage(`This sight is in the fix already, at ${time.text} UT.`);
            return;
        }
        if (fixSights.length >= 64) {
            plotMessage('A fix takes 64 sights at most: clear it to start another.');
            return;
        }
        plotRun = run;
        fixSights.push(sight);
        fixTime = time.text;
        const drawn = await refreshPlot();
        $('plotUt').value = '';
        $('plotStatus').textContent = fixSights.length >= 2 ? drawn?.fix ?? ''
            : `Line of position added at ${time.text} UT; a fix needs a second line.`;
    }

    async function clearFix() {
        fixSights = [];
        fixTime = '';
        await refreshPlot();
        $('plotStatus').textContent = 'Fix cleared.';
    }

    function download(bytes, type, name) {
        const url = URL.createObjectURL(new Blob([bytes], {type}));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    function plotFileName(suffix) {
        const at = new Date();
        return `tohlu-plot-${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}-` +
               `${pad(at.getHours())}${pad(at.getMinutes())}.${suffix}`;
    }

    async function savePlot(pdf) {
        if (!plotted) return;
        if (!pdf) {
            download(plotted.svg, 'image/svg+xml', plotFileName('svg'));
            return;
        }
        const answer = await ask('pdf');
        if (answer.error) plotMessage(`Cannot save the plotting sheet: ${answer.error}`);
        else download(answer.result, 'application/pdf', plotFileName('pdf'));
    }

    // The sheet at the column's width times the zoom, kept to 1 to 8.
    function zoomTo(zoom) {
        plotZoom = Math.min(8, Math.max(1, zoom));
        $('plotArea').style.setProperty('--zoom', String(plotZoom));
        $('plotArea').dataset.zoom = plotZoom.toFixed(2);
    }

    function buildPlot() {
        $('plotAddToFix').addEventListener('click', () => focusMayLeave() && addToFix());
        $('plotClearFix').addEventListener('click', () => focusMayLeave() && clearFix());
        $('plotSaveSvg').addEventListener('click', () => focusMayLeave() && savePlot(false));
        $('plotSavePdf').addEventListener('click', () => focusMayLeave() && savePlot(true));
        $('plotZoomIn').addEventListener('click', () => zoomTo(plotZoom * 1.5));
        $('plotZoomOut').addEventListener('click', () => zoomTo(plotZoom / 1.5));
        $('plotFit').addEventListener('click', () => zoomTo(1));
        $('plotUt').addEventListener('keydown', (e) => {
            if (e.key === 'Enter') {
                e.preventDefault();
                addToFix();
            }
        });
        // A changed run moves the earlier lines again once it can be read.
        for (const id of ['plotCourse', 'plotSpeed'])
            $(id).addEventListener('change', () => {
                const run = readRun(false);
                if (run === undefined || JSON.stringify(run) === JSON.stringify(plotRun)) return;
                plotRun = run;
                if (fixSights.length) refreshPlot();
            });
        const area = $('plotArea');
        area.addEventListener('wheel', (e) => {
            if (!e.ctrlKey) return;
            e.preventDefault();
            zoomTo(plotZoom * (e.deltaY < 0 ? 1.25 : 0.8));
        }, {passive: false});
        // Two fingers: the zoom follows the distance between them.
        const touches = new Map();
        let pinch = null;
        const spread = () => {
            const [a, b] = [...touches.values()];
            return Math.hypot(a.x - b.x, a.y - b.y);
        };
        area.addEventListener('pointerdown', (e) => {
            if (e.pointerType !== 'touch') return;
            touches.set(e.pointerId, {x: e.clientX, y: e.clientY});
            if (touches.size === 2) pinch = {distance: spread(), zoom: plotZoom};
        });
        area.addEventListener('pointermove', (e) => {
            const was = touches.get(e.pointerId);
            if (!was) return;
            touches.set(e.pointerId, {x: e.clientX, y: e.clientY});
            if (pinch && touches.size === 2 && pinch.distance > 0) {
                zoomTo(pinch.zoom * spread() / pinch.distance);
            } else if (touches.size === 1) {
                // One finger moves the zoomed sheet under it.
                area.scrollLeft -= e.clientX - was.x;
                area.scrollTop -= e.clientY - was.y;
            }
        });
        for (const type of ['pointerup', 'pointercancel'])
            area.addEventListener(type, (e) => {
                touches.delete(e.pointerId);
                if (touches.size < 2) pinch = null;
            });
        for (const id of ['plotSaveSvg', 'plotSavePdf']) $(id).disabled = true;
        zoomTo(1);
        $('plotForm').addEventListener('submit', (e) => e.preventDefault());
        $('plotForm').inert = false;
    }

    // --- printing -----------------------------------------------------------------------

    // The document alone on the printed page (the browser's Print, or its
    // Save as PDF), in the worksheet's face at its size on the screen, made
    // smaller only if its longest line would not fit the 170 mm between the
    // margins (a character of the face is 0.6 em wide).
    function printDocument(text, title) {
        const box = $('printDocument');
        box.textContent = text;
        const columns = Math.max(1, ...text.split('\n').map((line) => [...line].length));
        const fit = 170 / 25.4 * 72 / (columns * 0.6);
        box.style.setProperty('--print-size', `${Math.min(9.75, fit).toFixed(2)}pt`);
        const before = document.title;
        document.title = title;
        document.body.classList.add('printing');
        window.addEventListener('afterprint', () => {
            document.body.classList.remove('printing');
            document.title = before;
            box.textContent = '';
        }, {once: true});
        window.print();
    }

    // --- start --------------------------------------------------------------------

    function build() {
        for (const el of document.querySelectorAll('input, select, button')) guard(el);
        table = core.rules();
        fields = table.fields.map((rule) => ({rule, el: $(rule.id), text: '', composing: null}));
        for (const f of fields) byId[f.rule.id] = f;
        for (const f of fields) {
            f.partner = byId[f.rule.partner];
            const mark = document.createElement('span');
            mark.id = f.rule.id + 'Flag';
            mark.className = 'flag';
            mark.hidden = true;
            mark.textContent = f.rule.name + ': Out of Range';
            $('flags').append(mark);
            f.flag = mark;
            attachRules(f);
            paint(f, 'normal');
        }
        for (const list of table.lists) {
            const select = $(list.id);
            select.setAttribute('aria-label', list.name);
            listItems[list.id] = list.items;
            for (const item of list.items) select.add(new Option(item.trim(), item.trim()));
            select.selectedIndex = 0;
        }
        for (const [id, run] of Object.entries(commands)) {
            $(id).addEventListener('click', () => {
                // A command runs only if the focus may leave the field that
                // holds it.
                if (focusMayLeave()) run();
            });
        }
        $('copySheet').addEventListener('click', copySheet);
        $('printSheet').addEventListener('click', () => {
            if ($('worksheet').textContent) printDocument($('worksheet').textContent, 'Tohlu worksheet');
        });
        // F1 opens the guide, as in the window.
        document.addEventListener('keydown', (e) => {
            if (e.key !== 'F1' || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
            e.preventDefault();
            window.open('guide.html', '_blank', 'noopener');
        });
        $('saveSheet').addEventListener('click', saveSheet);
        document.addEventListener('keydown', onAccessKey);
        $('sight').addEventListener('submit', (e) => e.preventDefault());
    }

    async function start() {
        if (location.protocol === 'file:') {
            // The browser lets no page opened from the disk fetch its
            // WebAssembly module: the folder must be served.
            $('starting').textContent = 'Tohlu cannot start from a file on the disk: the browser ' +
                'does not let such a page load its WebAssembly module. Serve the folder with any ' +
                'web server on this computer, for example "python3 -m http.server 8211" run in ' +
                'the folder, then open http://localhost:8211/ in the browser.';
            return;
        }
        try {
            if (typeof createTohluCore !== 'function') throw new Error('the module did not load');
            core = bindCore(await createTohluCore());
            buildSightLists();
            build();
            buildSight();
            buildPlot();
        } catch (e) {
            // The form stays closed: no field takes a key that no rule checks.
            const reason = String(e?.message ?? e).replace(/\. Build with .*$/, '');
            $('starting').textContent = `Tohlu cannot start: ${reason}. Reload the page with the ` +
                                        'network on; if that does not help, this browser cannot run it.';
            return;
        }
        $('starting').textContent = '';
        $('starting').hidden = true;
        $('sight').inert = false;
        fields[0].el.focus();
        performance.mark('tohlu-ready');
        document.documentElement.dataset.ready = 'true';
        document.dispatchEvent(new CustomEvent('tohlu-ready'));
    }

    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        navigator.serviceWorker.register('sw.js').catch(() => {
            // The page still works online; it only cannot be kept offline.
        });
    }
    start();
})();
