// TinySegmenter on a UTF-8 file, line by line, timed inside node (start-up and
// reading the file excluded). Prints: seconds MB/s tokens
// usage: NODE_PATH=/tmp/peer/node_modules node bench/tinyseg_bench.js FILE
'use strict';
const fs = require('fs');
const TinySegmenter = require('tiny-segmenter');

const file = process.argv[2];
const bytes = fs.statSync(file).size;
const lines = fs.readFileSync(file, 'utf8').split('\n');
const segmenter = new TinySegmenter();
const start = process.hrtime.bigint();
let tokens = 0;
for (const line of lines) {
  if (line.length > 0) tokens += segmenter.segment(line).length;
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${seconds.toFixed(3)} ${(bytes / 1048576 / seconds).toFixed(2)} ${tokens}`);
