// SPDX-License-Identifier: GPL-3.0-or-later
// The MapLibre GL style of the fixture pages: the sample map picture (map.png beside the
// page) laid over a square around the centre, wide enough to fill the view, on the map's paper
// colour. A classic script: the pages load it before their module.
'use strict';

function sampleMapStyle(lat, lon, zoom) {
    const span = 0.6 * 360 / 2 ** zoom * 1200 / 256;
    const corners = [[lon - span, lat + span / 2], [lon + span, lat + span / 2],
                     [lon + span, lat - span / 2], [lon - span, lat - span / 2]];
    return {version: 8, sources: {sample: {type: 'image', url: 'map.png', coordinates: corners}},
            layers: [{id: 'ground', type: 'background', paint: {'background-color': '#f2efe9'}},
                     {id: 'sample', type: 'raster', source: 'sample'}]};
}
