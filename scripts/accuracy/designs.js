// SPDX-License-Identifier: GPL-3.0-or-later
// The cache marker kinds of the accuracy corpus and their places on the map.
//
// A kind is a 16 x 16 marker drawn on a canvas: a shape (round, box, pin, diamond, rounded
// square), a flat fill with a border, and perhaps a glyph (a letter, a question mark, a
// symbol). The fixed kinds cover the designs cache maps use, among them kinds that differ
// only in colour and kinds that differ only in the glyph; more kinds are drawn at random from
// the seed, so that no design is tuned for. Every rendering of a page with the same seed
// draws the same kinds at the same places.
'use strict';

function corpusRandom(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 4294967296;
    };
}

// The outline of a shape on the 16 x 16 canvas, as a path.
function shapePath(g, shape) {
    g.beginPath();
    switch (shape) {
    case 'round':
        g.arc(8, 8, 7, 0, 2 * Math.PI);
        break;
    case 'box':
        g.rect(1, 1, 14, 14);
        break;
    case 'rounded':
        g.roundRect(1, 1, 14, 14, 3);
        break;
    case 'diamond':
        g.moveTo(8, 0.5);
        g.lineTo(15.5, 8);
        g.lineTo(8, 15.5);
        g.lineTo(0.5, 8);
        g.closePath();
        break;
    case 'pin': // a teardrop, its point at the bottom
        g.arc(8, 6, 5.5, Math.PI * 0.8, Math.PI * 2.2);
        g.lineTo(8, 15.5);
        g.closePath();
        break;
    }
}

function drawGlyph(g, glyph, colour) {
    g.fillStyle = colour;
    g.strokeStyle = colour;
    if (glyph === 'none')
        return;
    if (glyph === 'dot') {
        g.beginPath();
        g.arc(8, 7.5, 2.5, 0, 2 * Math.PI);
        g.fill();
    } else if (glyph === 'ring') {
        g.lineWidth = 1.5;
        g.beginPath();
        g.arc(8, 8, 3.5, 0, 2 * Math.PI);
        g.stroke();
    } else if (glyph === 'cross') {
        g.fillRect(7, 4, 2, 8);
        g.fillRect(4, 7, 8, 2);
    } else if (glyph === 'star') {
        g.beginPath();
        for (let i = 0; i < 10; ++i) {
            const r = i % 2 ? 2 : 5, a = -Math.PI / 2 + i * Math.PI / 5;
            g.lineTo(8 + r * Math.cos(a), 8 + r * Math.sin(a));
        }
        g.closePath();
        g.fill();
    } else { // a letter or sign
        g.font = 'bold 11px sans-serif';
        g.textAlign = 'center';
        g.textBaseline = 'middle';
        g.fillText(glyph, 8, 8.5);
    }
}

// A colour as a disabled cache's marker shows it: grey of the same lightness (0.30 red + 0.59
// green + 0.11 blue), taken 40 % of the way to white.
function greyed(colour) {
    const value = parseInt(colour.slice(1), 16);
    const lightness = 0.30 * (value >> 16) + 0.59 * ((value >> 8) & 0xff) + 0.11 * (value & 0xff);
    const grey = Math.round(lightness + 0.4 * (255 - lightness));
    return '#' + grey.toString(16).padStart(2, '0').repeat(3);
}

// [{name, family, shape, fill, border, glyph, ink}]: the fixed kinds, then `extra` random ones.
function corpusKinds(seed, extra) {
    const kind = (name, family, shape, fill, border, glyph = 'none', ink = '#ffffff') =>
        ({name, family, shape, fill, border, glyph, ink});
    // The same design greyed, as a map shows a disabled cache of the kind.
    const greyedKind = (of) => kind(of.name + '-greyed', 'greyed', of.shape, greyed(of.fill),
                                    greyed(of.border), of.glyph, greyed(of.ink));
    const kinds = [
        kind('round-red', 'round', 'round', '#d8352a', '#7a1a12'),
        kind('round-teal', 'round', 'round', '#1f9e9a', '#0d4f4d', 'dot'),
        // Two boxes that differ only in colour, and a third.
        kind('box-green', 'box', 'box', '#3caa50', '#1d5a28'),
        kind('box-blue', 'box', 'box', '#3c78d8', '#1c3a6a'),
        kind('box-orange', 'box', 'box', '#f09a28', '#8a5410', 'dot'),
        kind('pin-purple', 'pin', 'pin', '#8a3cc8', '#3e1660', 'dot'),
        kind('pin-red', 'pin', 'pin', '#e0402a', '#ffffff'),
        kind('diamond-yellow', 'diamond', 'diamond', '#f2c81e', '#806400'),
        kind('diamond-cyan', 'diamond', 'diamond', '#28b4e6', '#0c5270', 'dot', '#0c5270'),
        // Four that differ only in the glyph, and one of them in another colour.
        kind('letter-T', 'letter', 'rounded', '#1e3c96', '#ffffff', 'T'),
        kind('letter-M', 'letter', 'rounded', '#1e3c96', '#ffffff', 'M'),
        kind('question-navy', 'question', 'rounded', '#1e3c96', '#ffffff', '?'),
        kind('question-green', 'question', 'rounded', '#028740', '#ffffff', '?'),
        kind('symbol-star', 'symbol', 'rounded', '#1e3c96', '#ffffff', 'star'),
        kind('symbol-cross', 'symbol', 'round', '#c8281e', '#ffffff', 'cross'),
        kind('symbol-ring', 'symbol', 'diamond', '#3caa50', '#ffffff', 'ring'),
    ];
    const random = corpusRandom(seed * 7919 + 17);
    const pick = list => list[Math.floor(random() * list.length)];
    const hsl = (h, s, l) => `hsl(${Math.round(h)},${Math.round(s)}%,${Math.round(l)}%)`;
    for (let i = 0; i < extra; ++i) {
        const hue = random() * 360, light = 30 + random() * 30;
        const border = random() < 0.5 ? '#ffffff' : hsl(hue, 60, light * 0.45);
        const glyph = pick(['none', 'dot', 'ring', 'cross', 'star', 'A', 'K', '?', '!', '3']);
        kinds.push(kind('random-' + (i + 1), 'random',
                        pick(['round', 'box', 'rounded', 'diamond', 'pin']),
                        hsl(hue, 50 + random() * 40, light), border, glyph,
                        light > 52 ? '#202020' : '#ffffff'));
    }
    // Kinds added to the corpus later come last (LateKinds): a disabled cache, the navy
    // question mark greyed.
    kinds.push(greyedKind(kinds.find(k => k.name === 'question-navy')));
    return kinds;
}

// How many kinds at the end of corpusKinds' list were added to the corpus after the others.
// Their markers take the places after all of the others', so every other marker keeps the
// kind and the place it had before they came: corpora of one seed stay comparable.
const LateKinds = 1;

function drawMarker(kind) {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 16;
    const g = canvas.getContext('2d');
    shapePath(g, kind.shape);
    g.fillStyle = kind.border;
    g.fill();
    // The fill inside a border of 1.5 pixels: the same shape, drawn smaller about the middle.
    g.save();
    g.translate(8, kind.shape === 'pin' ? 7 : 8);
    g.scale(kind.shape === 'pin' ? 0.78 : 0.8, kind.shape === 'pin' ? 0.78 : 0.8);
    g.translate(-8, kind.shape === 'pin' ? -7 : -8);
    shapePath(g, kind.shape);
    g.fillStyle = kind.fill;
    g.fill();
    g.restore();
    drawGlyph(g, kind.glyph, kind.ink);
    return canvas;
}

// [{kind, x, y}]: the markers' centres in CSS pixels of a view `width` x `height`, kept
// `border` pixels from its edges and at least `apart` from each other, the kinds in turn so
// that each has about as many: first the kinds before the LateKinds, then those.
function corpusPlaces(width, height, border, apart, kindCount, perKind, seed) {
    const random = corpusRandom(seed);
    const places = [];
    const early = Math.max(1, kindCount - LateKinds);
    const wanted = kindCount * perKind;
    // The kinds of the first attempts' places are those of a corpus without the late kinds.
    const kindOf = n => n < early * perKind ? n % early
                                            : early + (n - early * perKind) % (kindCount - early);
    for (let attempt = 0; attempt < wanted * 200 && places.length < wanted; ++attempt) {
        const x = border + random() * (width - 2 * border);
        const y = border + random() * (height - 2 * border);
        if (places.every(p => Math.max(Math.abs(p.x - x), Math.abs(p.y - y)) >= apart))
            places.push({kind: kindOf(places.length), x, y});
    }
    return places;
}

// What every page does once its markers are drawn: hands the kinds and where the map put
// each marker (its centre in CSS pixels) to the corpus server, then says so in the title.
function reportMarkers(name, kinds, shown) {
    const lines = ['kinds ' + kinds.map(k => k.name + ':' + k.family).join(' ')];
    for (const s of shown)
        lines.push(s.kind + ' ' + s.x.toFixed(3) + ' ' + s.y.toFixed(3));
    fetch('/truth?name=' + encodeURIComponent(name), {method: 'POST', body: lines.join('\n') + '\n'})
        .then(() => { document.title = 'corpus ready'; });
}

// The page's settings from its query: ?seed=3&name=leaflet-x1&width=640&height=400&extra=6.
function corpusQuery() {
    const q = new URLSearchParams(location.search);
    return {seed: +(q.get('seed') || 1), name: q.get('name') || 'corpus',
            width: +(q.get('width') || 640), height: +(q.get('height') || 400),
            extra: +(q.get('extra') || 6), perKind: +(q.get('perKind') || 5)};
}
