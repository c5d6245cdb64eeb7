// What every page of the scale bar corpus shares: its query (centre, zoom, ground, units, the
// rendering's name and where the ground picture lies under the view) and the report of what
// its scale bars show, posted to the corpus server. A classic script: the pages load it first.
'use strict';

const corpus = (() => {
    const q = new URLSearchParams(location.search);
    const ground = q.get('ground') || 'light';
    // The paper colour of each ground, shown where its picture does not reach.
    const paper = {light: '#f2efe9', dark: '#1e2226', satellite: '#4d5236'}[ground];
    return {lat: +q.get('lat'), lon: +q.get('lon'), zoom: +q.get('zoom'),
            units: q.get('units') || 'metric', form: q.get('form') || '', name: q.get('name'),
            ground, paper, picture: 'ground-' + ground + '.png',
            shiftX: +(q.get('shiftX') || 0), shiftY: +(q.get('shiftY') || 0)};
})();

// The ground picture as a CSS background, shifted so each rendering shows another part of it.
function groundBackground() {
    return `url(${corpus.picture}) ${-corpus.shiftX}px ${-corpus.shiftY}px, ${corpus.paper}`;
}

const unitMeters = {m: 1, km: 1000, ft: 0.3048, mi: 1609.344};

// Posts the bars, [label, CSS width] each, metric first, as one truth line's tail: the centre's
// latitude and zoom, the metres per CSS pixel of the longest bar (its label over its width),
// then each label=width. The title then tells the shooting script the page is ready.
function reportBars(shown) {
    // One plain blank in a label: MapLibre puts a no-break space between number and unit.
    const bars = shown.map(([label, width]) => [label.replace(/\s+/g, ' ').trim(), width]);
    let longest = null;
    for (const [label, width] of bars) {
        const m = label.match(/^([\d.]+)\s*(km|m|ft|mi)$/);
        if (m && (!longest || width > longest.width))
            longest = {width, metersPerPixel: m[1] * unitMeters[m[2]] / width};
    }
    const line = [corpus.lat, corpus.zoom, longest ? longest.metersPerPixel.toPrecision(7) : 0,
                  bars.map(([label, width]) => label + '=' + width).join(';')].join(' ');
    fetch('/truth?name=' + corpus.name, {method: 'POST', body: line + '\n'})
        .then(() => { document.title = 'corpus ready'; });
}
