#!/usr/bin/env node
// The marketplace under load, side by side with its floor. For each backend (SQLite, then PostgreSQL
// when DATABASE_URL is set) it starts a real marketplace process on a free loopback port, seeds players
// and lots through its own GraphQL operations, and for each scenario of the table below drives it with
// autocannon (32 connections, 10 s), then drives a plain node:http server that answers the very bytes the
// marketplace answered (floor-server.js), and prints both and their ratio. The bid scenario is also set
// against better-sqlite3's single-row insert rate on this machine. On PostgreSQL the mixed load, new
// lots and buyouts are also set against themselves on two processes sharing the one database: in
// --rounds rounds, one process and two processes take turns (which goes first alternates), each run on a
// database seeded afresh the same way and on freshly started processes, and the median of the rounds'
// ratios is printed beside each round's.
// Every request goes to 127.0.0.1 and every run stops by itself.
//   node services/bench/service-bench.js [--seconds 10] [--connections 32] [--only list,bid]
//                                        [--backends sqlite,postgres] [--rounds 3] [--pin 0-1:2-3:4-5]
// --pin LOAD:FIRST:SECOND pins this process (the load generator) and the first and second marketplace
// process to those CPU lists (taskset), so the processes measured do not take each other's CPUs. On a
// machine of 8 CPUs or more it defaults to 0-1:2-3:4-5 (--pin none leaves every process to the
// scheduler): left to it, a lone marketplace process ran at speeds that depend on where it happened to
// run (the same code's CPU time per request swung from 212 to 391 us between runs on one machine),
// which two processes cannot both have, so one process against two measured the scheduler as much as
// the code. Pinned, each process has two CPUs of its own whether it runs alone or beside another.
// SKYWARD_BENCH_PROFILE=<dir> writes a CPU profile of each marketplace process there.
//
// To measure another operation, add a row to `scenarios`: `kinds` makes one request of each kind it
// sends (the floor answers each kind with the bytes recorded for it), `next` picks the next request, and
// `seed` (optional) fills the database before the run.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import autocannon from 'autocannon';
import Database from 'better-sqlite3';
import pg from 'pg';
import { systemClock } from '../common/clock.js';
import { loadConfig } from '../common/config.js';
import { loadOrCreateSigningKey } from '../common/tokens/SigningKey.js';
import { TokenIssuer } from '../common/tokens/Tokens.js';
import { openStorage } from '../common/storage/Storage.js';
import { gameIds, marketplaceMigrations } from '../marketplace/migrations.js';
import { busyItem, ordinaryItem, seedSales } from './price-history.js';

const { values } = parseArgs({
  options: {
    seconds: { type: 'string', default: process.env.SKYWARD_BENCH_SECONDS ?? '10' },
    connections: { type: 'string', default: '32' },
    only: { type: 'string', default: process.env.SKYWARD_BENCH_ONLY ?? '' },
    backends: { type: 'string', default: process.env.SKYWARD_BENCH_BACKENDS ?? 'sqlite,postgres' },
    rounds: { type: 'string', default: process.env.SKYWARD_BENCH_ROUNDS ?? '3' },
    pin: { type: 'string', default: process.env.SKYWARD_BENCH_PIN ?? (os.availableParallelism() >= 8 ? '0-1:2-3:4-5' : 'none') },
  },
});
const seconds = Math.min(Math.max(Number(values.seconds) || 10, 1), 60);
const connections = Math.min(Math.max(Number(values.connections) || 32, 1), 256);
const only = values.only ? new Set(values.only.split(',')) : null;
const backends = new Set(values.backends.split(','));
const rounds = Math.min(Math.max(Number(values.rounds) || 3, 1), 15);
const cpuList = /^\d+(-\d+)?(,\d+(-\d+)?)*$/;
const pins = values.pin && values.pin !== 'none' ? values.pin.split(':') : [];
if (pins.length > 3 || !pins.every((list) => cpuList.test(list))) throw new Error('--pin takes LOAD:FIRST:SECOND, each a CPU list such as 0-1 or 2,5');

const here = path.dirname(fileURLToPath(import.meta.url));
const serve = path.join(here, '..', 'bin', 'serve.js');
const floorServer = path.join(here, 'floor-server.js');
const documents = path.join(here, '..', '..', 'content', 'graphql');
const gameId = gameIds[0];
const wood = '01GR2B5HQTK1SVCT3TP43ZH0BA';
const playerCount = 64;
const lotsPerPlayer = 4;

// A client document with its arguments written inline after the root field, as the game sends it.
function clientBody(name, args) {
  const text = fs.readFileSync(path.join(documents, `${name}.graphql`), 'utf8');
  const query = args ? text.replace(/\{\s*([A-Za-z_][A-Za-z0-9_]*)/, (whole, field) => `${whole.slice(0, -field.length)}${field}(${args})`) : text;
  return JSON.stringify({ query });
}

const listBody = clientBody('getAuctionsbyGame', `gameId: "${gameId}", limit: 10`);
const historyBody = clientBody('getPriceHistory', `itemId: "${ordinaryItem}", days: 30`);
const busyHistoryBody = clientBody('getPriceHistory', `itemId: "${busyItem}", days: 30`);
const sellBody = clientBody('createAuction', `newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 7, bid: 1.0, buyout: 50.0, quantity: 1}`);

// The next bid: lots in turn, each bid a hundredth above the last one sent for that lot, by a player
// other than the seller.
function nextBid(state) {
  const n = state.counter++;
  const lot = state.lots[n % state.lots.length];
  const amount = (state.bids.get(lot.id) ?? 1) + 0.01;
  state.bids.set(lot.id, amount);
  const player = (lot.seller + 1 + (n % (playerCount - 1))) % playerCount;
  return { kind: 'bid', player, body: clientBody('bid', `auctionId: "${lot.id}", bid: ${amount.toFixed(2)}`) };
}

// Open lots for the buyout scenario, made in the database itself: one unit of wood at 2.00 each, by
// the bench players in turn, enough for every buyout of a run to take a lot of its own.
const openLotCount = 200_000;

async function seedOpenLots({ config, state }) {
  if (state.openLots) return;
  const storage = await openStorage(config, { migrations: marketplaceMigrations });
  try {
    const last = openLotCount - 1;
    const series =
      storage.dialect === 'postgres'
        ? `SELECT n FROM generate_series(0, ${last}) AS n`
        : `WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < ${last}) SELECT n FROM s`;
    const now = Date.now();
    await storage.transaction((tx) =>
      tx.exec(`
        INSERT INTO market_auctions (id, game_id, item_id, seller_id, quantity, bid, buyout, status, created_at, expires_at)
          SELECT 'OPEN' || CAST(n AS TEXT), '${gameId}', '${wood}', 'bench-' || CAST(n % ${playerCount} AS TEXT), 1, 100, 200, 'open',
                 ${now} - n, ${now + 7 * 24 * 3600 * 1000}
          FROM (${series}) AS ns`),
    );
  } finally {
    await storage.close();
  }
  state.openLots = 0;
}

// The next buyout: the seeded lots in turn, each by a player other than its seller.
function nextBuyout(state) {
  const n = state.openLots++;
  const player = (n % playerCount) + 1 + (Math.floor(n / playerCount) % (playerCount - 1));
  return { kind: 'buyout', player: player % playerCount, body: clientBody('buyout', `auctionId: "OPEN${n}"`) };
}

function randomPlayer(state) {
  return Math.floor(state.random() * playerCount);
}

// A million settled sales (a tenth of them of one busy item inside the window), once per run.
async function seedMillionSales({ config, post, state }) {
  if (!state.salesSeeded) {
    const storage = await openStorage(config, { migrations: marketplaceMigrations });
    try {
      await seedSales(storage, 1_000_000, Date.now());
    } finally {
      await storage.close();
    }
    state.salesSeeded = true;
  }
  // The seeding outlasts the server's keep-alive: the first request after it may meet a socket the
  // server has closed meanwhile, so one is sent and its failure dropped.
  await post(0, historyBody, 'history').catch(() => {});
}

export const scenarios = [
  {
    name: 'list',
    label: 'list query (Buy tab: getAuctionsbyGame, limit 10)',
    kinds: (state) => [{ kind: 'list', player: 0, body: listBody }],
    next: (state) => ({ kind: 'list', player: randomPlayer(state), body: listBody }),
  },
  {
    name: 'bid',
    label: 'bid (one transaction each)',
    againstInserts: true,
    kinds: (state) => [nextBid(state)],
    next: nextBid,
  },
  {
    name: 'mixed',
    label: 'mixed load (60% lists, 25% bids, 10% buyouts, 5% new lots)',
    twoProcesses: true,
    kinds: (state) => [
      { kind: 'list', player: 0, body: listBody },
      nextBid(state),
      { kind: 'buyout', player: 1, body: clientBody('buyout', `auctionId: "${state.lots[0].id}"`) },
      { kind: 'sell', player: 2, body: sellBody },
    ],
    next(state) {
      const roll = state.random();
      if (roll < 0.6) return { kind: 'list', player: randomPlayer(state), body: listBody };
      if (roll < 0.85) return nextBid(state);
      if (roll < 0.95) {
        const lot = state.lots[Math.floor(state.random() * state.lots.length)];
        return { kind: 'buyout', player: (lot.seller + 1) % playerCount, body: clientBody('buyout', `auctionId: "${lot.id}"`) };
      }
      return { kind: 'sell', player: randomPlayer(state), body: sellBody };
    },
  },
  {
    name: 'sell',
    label: 'new lot (createAuction, the Sell tab\'s document)',
    twoProcesses: true,
    kinds: () => [{ kind: 'sell', player: 0, body: sellBody }],
    next: (state) => ({ kind: 'sell', player: randomPlayer(state), body: sellBody }),
  },
  {
    name: 'buyout',
    label: 'buyout of a lot still open, a different lot each time',
    twoProcesses: true,
    seed: seedOpenLots,
    kinds: (state) => [nextBuyout(state)],
    next: nextBuyout,
  },
  {
    name: 'history',
    label: 'price history of an item (getPriceHistory, 30 days) among a million stored sales',
    seed: seedMillionSales,
    kinds: () => [{ kind: 'history', player: 0, body: historyBody }],
    next: (state) => ({ kind: 'history', player: randomPlayer(state), body: historyBody }),
  },
  {
    name: 'busy',
    label: 'price history of a busy item (100,000 sales in the 30 days) among a million stored sales',
    seed: seedMillionSales,
    kinds: () => [{ kind: 'busy', player: 0, body: busyHistoryBody }],
    next: (state) => ({ kind: 'busy', player: randomPlayer(state), body: busyHistoryBody }),
  },
];

// cpus: a CPU list to pin the process to (taskset), or undefined.
function startProcess(args, env, pattern, cpus) {
  return new Promise((resolve, reject) => {
    const [command, commandArgs] = cpus ? ['taskset', ['-c', cpus, process.execPath, ...args]] : [process.execPath, args];
    const child = spawn(command, commandArgs, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = pattern.exec(output);
      if (match) resolve({ child, url: match[1] });
    });
    child.on('exit', (code) => reject(new Error(`${args.at(-1)} exited with ${code}`)));
  });
}

function stopProcess(child) {
  return new Promise((resolve) => {
    child.removeAllListeners('exit');
    if (child.exitCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

// index: which of the processes on one database (0 or 1), for its CPUs under --pin.
function startMarketplace(env, index = 0) {
  const profile = process.env.SKYWARD_BENCH_PROFILE ? ['--cpu-prof', `--cpu-prof-dir=${process.env.SKYWARD_BENCH_PROFILE}`] : [];
  return startProcess([...profile, serve], env, /marketplace listening on (http:\/\/\S+)/, pins[1 + index]);
}

// Drives `url` with autocannon for `seconds`; requests come from scenario.next. Resolves to
// { rate, p99, failed, total }: failed counts transport errors, non-200 answers and GraphQL errors.
function drive(url, scenario, state, tokens) {
  let failed = 0;
  return new Promise((resolve, reject) => {
    autocannon(
      {
        url,
        connections,
        duration: seconds,
        requests: [
          {
            method: 'POST',
            path: '/graphql',
            setupRequest(request) {
              const next = scenario.next(state);
              return {
                ...request,
                headers: { 'content-type': 'application/json', authorization: tokens[next.player], 'x-bench-kind': next.kind },
                body: next.body,
              };
            },
            onResponse(status, body) {
              if (status !== 200 || body.includes('"errors"')) failed++;
            },
          },
        ],
      },
      (error, result) => {
        if (error) return reject(error);
        resolve({ rate: result.requests.average, p99: result.latency.p99, failed: failed + result.errors + result.timeouts, total: result.requests.total });
      },
    );
  });
}

// Single-row inserts per second into a fresh better-sqlite3 file with the marketplace's pragmas.
function sqliteInsertRate(dir, name) {
  const db = new Database(path.join(dir, `${name}.sqlite`));
  db.pragma('journal_mode = WAL');
  db.pragma('synchronous = NORMAL');
  db.exec('CREATE TABLE bids (id INTEGER PRIMARY KEY, auction_id TEXT NOT NULL, player_id TEXT NOT NULL, amount BIGINT NOT NULL, created_at BIGINT NOT NULL)');
  const insert = db.prepare('INSERT INTO bids (auction_id, player_id, amount, created_at) VALUES (?, ?, ?, ?)');
  let count = 0;
  const began = performance.now();
  const until = began + 2000;
  while (performance.now() < until) {
    for (let i = 0; i < 100; i++) insert.run('01JBENCHLOT000000000000000', 'bench-player', count, Date.now()), count++;
  }
  const rate = count / ((performance.now() - began) / 1000);
  db.close();
  return rate;
}

// CPU seconds a process has used (user and system, from /proc; null where there is none). The time
// each request costs the process is steadier than its rate on a machine that runs other work too.
function cpuSeconds(pid) {
  try {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) / 100;
  } catch {
    return null;
  }
}

// Drives `url` like drive() and adds `cpuMicros`: the CPU time of the processes `pids` per request.
async function driveMeasured(url, scenario, state, tokens, pids) {
  const before = pids.map(cpuSeconds);
  const run = await drive(url, scenario, state, tokens);
  const used = pids.map((pid, i) => cpuSeconds(pid) - before[i]);
  return { ...run, cpuMicros: used.some(Number.isNaN) || before.includes(null) ? null : (used.reduce((a, b) => a + b, 0) / run.total) * 1e6 };
}

const rateText = (run) =>
  `${run.rate.toFixed(0).padStart(6)} req/s p99 ${String(run.p99).padStart(4)} ms${run.cpuMicros ? ` cpu ${run.cpuMicros.toFixed(0).padStart(4)} us/req` : ''}`;

let marketsOpened = 0;

// A marketplace of `processCount` processes on a fresh data directory (and PostgreSQL schema), seeded
// through its own operations: every player holds wood and has lots up. Two markets opened alike start
// from the same state and send the same sequence of requests. firstIndex: the index (for --pin) of its
// first process.
async function openMarket(env, processCount = 1, firstIndex = 0) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-bench-'));
  const schema = `bench_${process.pid}_${marketsOpened++}`;
  const serverEnv = {
    ...env,
    SKYWARD_DATA_DIR: dataDir,
    SKYWARD_DATABASE_SCHEMA: schema,
    SKYWARD_SERVICES: 'marketplace',
    SKYWARD_MARKETPLACE_PORT: '0',
    SKYWARD_MARKETPLACE_DEMO: '0',
    SKYWARD_MARKETPLACE_STARTER_BALANCE: '1000000',
  };
  const config = loadConfig({ env: { ...process.env, ...serverEnv } });
  const issuer = new TokenIssuer({ key: loadOrCreateSigningKey(dataDir), issuer: config.tokenIssuer, clock: systemClock, accessTokenSeconds: 24 * 3600 });
  const tokens = Array.from({ length: playerCount }, (_, i) => issuer.issue({ subject: `bench-${i}`, username: `bench${i}` }).token);
  let seed = 7;
  const state = { lots: [], bids: new Map(), counter: 0, random: () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31 };
  const processes = [];
  // Runs SQL texts on the database, one after another.
  const onDatabase = async (...texts) => {
    const client = new pg.Client({ connectionString: env.DATABASE_URL });
    await client.connect();
    try {
      for (const sql of texts) await client.query(sql);
    } finally {
      await client.end();
    }
  };
  const close = async () => {
    for (const { child } of processes) await stopProcess(child);
    fs.rmSync(dataDir, { recursive: true, force: true });
    if (env.DATABASE_URL) await onDatabase(`DROP SCHEMA IF EXISTS "${schema}" CASCADE`);
  };
  try {
    // One at a time: the first applies the migrations.
    for (let index = 0; index < processCount; index++) processes.push(await startMarketplace(serverEnv, firstIndex + index));
    const url = processes[0].url;
    const post = async (player, body, kind = 'seed') => {
      const response = await fetch(`${url}/graphql`, { method: 'POST', headers: { authorization: tokens[player], 'content-type': 'application/json', 'x-bench-kind': kind }, body });
      const bytes = Buffer.from(await response.arrayBuffer());
      if (response.status !== 200 || bytes.includes('"errors"')) throw new Error(`${kind}: ${bytes.toString().slice(0, 300)}`);
      return bytes;
    };
    for (let player = 0; player < playerCount; player++) {
      await post(player, clientBody('pushInventory', `gameId: "${gameId}", inventoryDelta: [{itemId: "${wood}", itemCount: 100000}]`));
      for (let i = 0; i < lotsPerPlayer; i++) {
        const id = /"id":"([^"]+)"/.exec((await post(player, sellBody)).toString())[1];
        state.lots.push({ id, seller: player });
      }
    }
    // The tables' statistics, as autovacuum keeps them for a database in use (pgbench analyzes after
    // loading too). A schema seconds old has none, and the planner, which then guesses a handful of
    // open lots, sorts every open lot for each page; the lots grow through the run, twice as fast with
    // two processes, so that guess would weigh on the two-process runs most.
    if (env.DATABASE_URL) await onDatabase(`SET search_path = "${schema}"`, 'ANALYZE market_auctions, market_players, market_inventory, market_logs, market_items, market_games');
    return { dataDir, config, tokens, state, post, url, urls: processes.map((started) => started.url), pids: processes.map((started) => started.child.pid), close };
  } catch (error) {
    await close();
    throw error;
  }
}

// Drives every process of the markets at once (each market's processes share its state); their rates
// add up. Also gives `loadCpu`: this process's own CPU time over the run (the load generator), in
// cores, as a loaded generator holds back what it measures.
async function driveAll(markets, scenario) {
  const before = process.cpuUsage();
  const began = performance.now();
  const runs = await Promise.all(
    markets.flatMap((market) => market.urls.map((url, i) => driveMeasured(url, scenario, market.state, market.tokens, [market.pids[i]]))),
  );
  const used = process.cpuUsage(before);
  const total = runs.reduce((sum, run) => sum + run.total, 0);
  return {
    rate: runs.reduce((sum, run) => sum + run.rate, 0),
    p99: Math.max(...runs.map((run) => run.p99)),
    failed: runs.reduce((sum, run) => sum + run.failed, 0),
    cpuMicros: runs.every((run) => run.cpuMicros) ? runs.reduce((sum, run) => sum + run.cpuMicros * run.total, 0) / total : null,
    loadCpu: (used.user + used.system) / 1000 / (performance.now() - began),
  };
}

const median = (numbers) => {
  const sorted = [...numbers].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// One process against two on one database, in rounds that alternate which goes first, each run on a
// market opened afresh. Each round also runs two processes on two databases of their own (schemas of
// the one server, seeded alike), which share nothing but the machine and the database server: the
// ratio of that run to one process is as far as two processes can go on this machine, and is printed
// beside the other.
async function compareProcesses(label, env, scenario) {
  const ratios = [];
  const controls = [];
  const setups = { 1: [1], 2: [2], apart: [1, 1] };
  for (let round = 1; round <= rounds; round++) {
    const runs = {};
    for (const setup of round % 2 ? ['1', '2', 'apart'] : ['apart', '2', '1']) {
      const markets = [];
      try {
        for (const count of setups[setup]) markets.push(await openMarket(env, count, markets.length));
        for (const market of markets) await scenario.seed?.({ post: market.post, state: market.state, config: { ...market.config }, tokens: market.tokens });
        runs[setup] = await driveAll(markets, scenario);
      } finally {
        for (const market of markets) await market.close();
      }
    }
    const ratio = runs[2].rate / runs[1].rate;
    const control = runs.apart.rate / runs[1].rate;
    ratios.push(ratio);
    controls.push(control);
    const load = (run) => `${run.loadCpu.toFixed(2)}`;
    console.log(
      `${label.padEnd(10)} ${scenario.name.padEnd(6)} round ${round}: two processes ${rateText(runs[2])} | one process ${rateText(runs[1])} | ` +
        `ratio ${ratio.toFixed(2)} | two on databases of their own ${rateText(runs.apart)} ratio ${control.toFixed(2)}  ` +
        `(${connections} connections each; ${runs[1].failed + runs[2].failed + runs.apart.failed} failed; load generator ${load(runs[2])}/${load(runs[1])}/${load(runs.apart)} cores)`,
    );
  }
  console.log(
    `${label.padEnd(10)} ${scenario.name.padEnd(6)} two processes / one process: median ratio ${median(ratios).toFixed(2)} over ${rounds} rounds ` +
      `(${ratios.map((ratio) => ratio.toFixed(2)).join(', ')}; fresh data each run${pins.length ? `; pinned ${pins.join(' : ')}` : ''}); ` +
      `two on databases of their own / one: median ${median(controls).toFixed(2)} (${controls.map((ratio) => ratio.toFixed(2)).join(', ')})`,
  );
}

async function bench(label, env) {
  const market = await openMarket(env);
  const { dataDir, config, tokens, state, post, url, pids } = market;
  try {
    for (const scenario of scenarios) {
      if (only && !only.has(scenario.name)) continue;
      await scenario.seed?.({ post, state, config: { ...config }, tokens });
      const answers = {};
      for (const sample of scenario.kinds(state)) answers[sample.kind] = (await post(sample.player, sample.body, sample.kind)).toString('base64');
      // The insert rate to set a scenario against is taken right before and right after it, as the
      // machine's other work may change in between.
      const insertsBefore = scenario.againstInserts ? sqliteInsertRate(dataDir, `inserts-${scenario.name}-before`) : null;
      const service = await driveMeasured(url, scenario, state, tokens, pids);
      const insertsAfter = scenario.againstInserts ? sqliteInsertRate(dataDir, `inserts-${scenario.name}-after`) : null;
      const answersFile = path.join(dataDir, `floor-${scenario.name}.json`);
      fs.writeFileSync(answersFile, JSON.stringify(answers));
      const floorProcess = await startProcess([floorServer, answersFile], {}, /floor listening on (http:\/\/\S+)/, pins[1]);
      let floor;
      try {
        floor = await driveMeasured(floorProcess.url, scenario, state, tokens, [floorProcess.child.pid]);
      } finally {
        await stopProcess(floorProcess.child);
      }
      const bytes = Buffer.from(answers[Object.keys(answers)[0]], 'base64').length;
      console.log(
        `${label.padEnd(10)} ${scenario.name.padEnd(6)} service ${rateText(service)} | plain node:http ${rateText(floor)} | ` +
          `ratio ${(service.rate / floor.rate).toFixed(3)}  (${scenario.label}; ${service.total} requests, ${service.failed} failed; first answer ${bytes} bytes)`,
      );
      if (scenario.againstInserts) {
        const insertRate = (insertsBefore + insertsAfter) / 2;
        console.log(
          `${label.padEnd(10)} ${scenario.name.padEnd(6)} service ${service.rate.toFixed(0)} bids/s | better-sqlite3 single-row inserts ${insertRate.toFixed(0)}/s ` +
            `(${insertsBefore.toFixed(0)} before, ${insertsAfter.toFixed(0)} after) | ratio ${(service.rate / insertRate).toFixed(3)}`,
        );
      }
    }
  } finally {
    await market.close();
  }
  for (const scenario of scenarios) {
    if (scenario.twoProcesses && env.DATABASE_URL && (!only || only.has(scenario.name))) await compareProcesses(label, env, scenario);
  }
}

if (pins[0]) execFileSync('taskset', ['-a', '-pc', pins[0], String(process.pid)], { stdio: 'ignore' });
console.log(`service bench: autocannon, ${connections} connections, ${seconds} s per run; ratios against a plain node:http handler answering the same bytes`);
const databaseUrl = process.env.DATABASE_URL;
if (backends.has('sqlite')) await bench('SQLite', { DATABASE_URL: '' });
if (backends.has('postgres') && databaseUrl) await bench('PostgreSQL', { DATABASE_URL: databaseUrl });
else if (backends.has('postgres')) console.log('PostgreSQL: skipped (no DATABASE_URL; scripts/bench.sh starts a throw-away server when PostgreSQL is installed)');
