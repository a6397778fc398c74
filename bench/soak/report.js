#!/usr/bin/env node
// Soak report: reads the game's per-second stats file (game second, resident KiB, 60 frame times in
// microseconds) and the autopilot's summary lines, prints the first and the last game minute's frame
// time (mean, p99) and resident memory with last/first ratios, judges memory over the second half, and
// checks that the marketplace holds the resources the missions gained. Exit status 1 when the run is short, memory or frame time grew past the
// limits below, or the marketplace totals differ.
//   node bench/soak/report.js --stats FILE --autoplay FILE --minutes N --endpoint URL --token-file FILE
//                             --game-id ID
import { readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';

// The last minute's mean resident set may exceed the largest of the minute before the run's middle by this
// factor and still count as flat. The first half is left out of the verdict: the first missions load each
// campaign's art and fill the pools, so memory rises there and then levels off; a leak keeps rising.
const RSS_LIMIT = 1.05;
// The last minute's mean frame time may be this many times the first's (missions differ in load).
const FRAME_LIMIT = 1.5;

const { values } = parseArgs({
  options: {
    stats: { type: 'string' },
    autoplay: { type: 'string' },
    minutes: { type: 'string' },
    endpoint: { type: 'string' },
    'token-file': { type: 'string' },
    'game-id': { type: 'string' },
  },
});

function readSeconds(file) {
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line.trim() !== '')
    .map((line) => {
      const [second, rss, ...frames] = line.trim().split(/\s+/).map(Number);
      return { second, rssKib: rss, frames };
    });
}

function minuteFigures(seconds) {
  const frames = seconds.flatMap((s) => s.frames).sort((a, b) => a - b);
  const mean = frames.reduce((sum, f) => sum + f, 0) / frames.length;
  const p99 = frames[Math.min(frames.length - 1, Math.floor(frames.length * 0.99))];
  const rss = seconds.map((s) => s.rssKib);
  return {
    meanMs: mean / 1000,
    p99Ms: p99 / 1000,
    rssMeanMib: rss.reduce((sum, r) => sum + r, 0) / rss.length / 1024,
    rssMaxMib: Math.max(...rss) / 1024,
  };
}

// The summary lines of the missions that ended, with the sum of their `gained` counts.
function readMissions(file) {
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line.startsWith('autoplay '))
    .map((line) => {
      const field = (name) => (line.match(new RegExp(`\\b${name}=(\\S+)`)) ?? [])[1] ?? '';
      const gained = field('gained').split(',').map(Number).reduce((sum, n) => sum + n, 0);
      return { outcome: field('outcome'), seconds: Number(field('seconds')), gained };
    });
}

async function marketplaceUnits() {
  const token = readFileSync(values['token-file'], 'utf8').trim();
  let units = 0;
  let nextToken = null;
  do {
    const args = [`limit: 20`, nextToken ? `nextToken: ${JSON.stringify(nextToken)}` : null,
      `gameId: ${JSON.stringify(values['game-id'])}`].filter(Boolean).join(', ');
    const query = `query getMyInventorybyGame { getMyInventorybyGame(${args}) { nextToken inventory { itemCount } } }`;
    const answer = await fetch(values.endpoint, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: token },
      body: JSON.stringify({ query }),
    });
    const body = await answer.json();
    const page = body?.data?.getMyInventorybyGame;
    if (!answer.ok || !page) throw new Error(`inventory query failed: HTTP ${answer.status}`);
    units += page.inventory.reduce((sum, entry) => sum + entry.itemCount, 0);
    nextToken = page.nextToken;
  } while (nextToken);
  return units;
}

const fmt = (n, digits = 3) => n.toFixed(digits);
const problems = [];
const seconds = readSeconds(values.stats);
const wanted = Number(values.minutes) * 60;
if (seconds.length < wanted || seconds.length < 60) {
  problems.push(`only ${seconds.length} of ${wanted} game seconds were recorded`);
}
const first = minuteFigures(seconds.slice(0, 60));
const last = minuteFigures(seconds.slice(-60));
const middle = Math.floor(seconds.length / 2);
const half = minuteFigures(seconds.slice(Math.max(0, middle - 60), Math.max(60, middle)));
const rssRatio = last.rssMeanMib / first.rssMaxMib;
const secondHalfRatio = last.rssMeanMib / half.rssMaxMib;
const frameRatio = last.meanMs / first.meanMs;
const p99Ratio = last.p99Ms / first.p99Ms;

console.log(`soak: ${seconds.length} game seconds (${seconds.length * 60} frames)`);
console.log('              frame mean ms   frame p99 ms   RSS mean MiB   RSS max MiB');
for (const [name, m] of [['first minute', first], ['last minute ', last]]) {
  console.log(`${name}  ${fmt(m.meanMs).padStart(13)}  ${fmt(m.p99Ms).padStart(13)}  ${fmt(m.rssMeanMib, 1).padStart(13)}  ${fmt(m.rssMaxMib, 1).padStart(12)}`);
}
const rssFlat = secondHalfRatio <= RSS_LIMIT;
const frameFlat = frameRatio <= FRAME_LIMIT;
// Ten points across the run, so growth in the middle shows even when the ends agree.
const points = [...new Set(Array.from({ length: 10 }, (_, k) => Math.floor((k * (seconds.length - 1)) / 9)))];
console.log(`RSS MiB at game second: ${points.map((i) => `${seconds[i].second}:${fmt(seconds[i].rssKib / 1024, 1)}`).join(' ')}`);
console.log(`last/first: frame mean ${fmt(frameRatio, 2)}, frame p99 ${fmt(p99Ratio, 2)}, RSS mean/first max ${fmt(rssRatio, 3)}`);
console.log(`second half: last minute's RSS mean / largest RSS of the minute before the middle ${fmt(secondHalfRatio, 3)}`);
console.log(`memory over the second half ${rssFlat ? 'flat' : 'GREW'} (limit ${RSS_LIMIT}), frame time ${frameFlat ? 'flat' : 'GREW'} (limit ${FRAME_LIMIT})`);
if (!rssFlat) problems.push('resident memory grew');
if (!frameFlat) problems.push('frame time grew');

const missions = readMissions(values.autoplay);
const outcomes = missions.reduce((counts, m) => ({ ...counts, [m.outcome]: (counts[m.outcome] ?? 0) + 1 }), {});
console.log(`missions ended: ${missions.length} (${Object.entries(outcomes).map(([k, v]) => `${k} ${v}`).join(', ') || 'none'})`);
const gained = missions.reduce((sum, m) => sum + m.gained, 0);
try {
  const units = await marketplaceUnits();
  // The frame limit may end the run while the last mission's push is still on its way.
  const lastGained = missions.length > 0 ? missions[missions.length - 1].gained : 0;
  const matched = units === gained || units === gained - lastGained;
  console.log(`marketplace inventory: ${units} units, missions gained ${gained}: ${matched ? 'in step' : 'DIFFERENT'}`);
  if (!matched) problems.push('the marketplace inventory differs from what the missions gained');
} catch (error) {
  problems.push(error.message);
}
if (problems.length > 0) {
  console.log(`soak: FAILED: ${problems.join('; ')}`);
  process.exit(1);
}
console.log('soak: passed');
