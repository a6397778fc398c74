#!/usr/bin/env node
// Loopback load on the marketplace: a server process on a free port and 32 concurrent clients for about
// 10 seconds, mixing list pages, bids, buyouts and new lots. Prints requests per second and latency
// percentiles for SQLite, then for PostgreSQL when DATABASE_URL is set. Every request goes to
// 127.0.0.1 and the run stops by itself.
//   node services/bench/load.js [--seconds 10] [--concurrency 32]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import pg from 'pg';
import { systemClock } from '../common/clock.js';
import { loadConfig } from '../common/config.js';
import { loadOrCreateSigningKey } from '../common/tokens/SigningKey.js';
import { TokenIssuer } from '../common/tokens/Tokens.js';
import { gameIds } from '../marketplace/migrations.js';

const { values } = parseArgs({ options: { seconds: { type: 'string', default: '10' }, concurrency: { type: 'string', default: '32' } } });
const seconds = Math.min(Math.max(Number(values.seconds) || 10, 1), 60);
const concurrency = Math.min(Math.max(Number(values.concurrency) || 32, 1), 256);
const serve = fileURLToPath(new URL('../bin/serve.js', import.meta.url));
const gameId = gameIds[0];
const wood = '01GR2B5HQTK1SVCT3TP43ZH0BA';
const playerCount = 64;

function startServer(env) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [...(process.env.SKYWARD_BENCH_PROFILE ? ['--cpu-prof', `--cpu-prof-dir=${process.env.SKYWARD_BENCH_PROFILE}`] : []), serve], { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /marketplace listening on (http:\/\/\S+)/.exec(output);
      if (match) resolve({ child, url: match[1] });
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
  });
}

function stopServer(child) {
  return new Promise((resolve) => {
    child.removeAllListeners('exit');
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

async function run(label, env) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-bench-'));
  const schema = `bench_${process.pid}`;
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
  const issuer = new TokenIssuer({ key: loadOrCreateSigningKey(dataDir), issuer: config.tokenIssuer, clock: systemClock });
  const tokens = Array.from({ length: playerCount }, (_, i) => issuer.issue({ subject: `bench-${i}`, username: `bench${i}` }).token);
  const { child, url } = await startServer(serverEnv);
  const post = async (player, query) => {
    const response = await fetch(`${url}/graphql`, { method: 'POST', headers: { Authorization: tokens[player] }, body: JSON.stringify({ query }) });
    const body = await response.json();
    if (body.errors) throw new Error(JSON.stringify(body.errors));
    return body.data;
  };
  try {
    const lots = [];
    const sell = async (player) => {
      const answer = await post(
        player,
        `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 7, bid: 1, buyout: 50, quantity: 1}) { id } }`,
      );
      lots.push(answer.createAuction.id);
    };
    for (let player = 0; player < playerCount; player++) {
      await post(player, `mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [{itemId: "${wood}", itemCount: 100000}]) }`);
      for (let i = 0; i < 4; i++) await sell(player);
    }

    const latencies = [];
    const counts = { list: 0, bid: 0, buyout: 0, sell: 0, failed: 0 };
    const bids = new Map();
    const deadline = performance.now() + seconds * 1000;
    let seed = 7;
    const next = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
    const client = async () => {
      let nextToken = null;
      while (performance.now() < deadline) {
        const player = Math.floor(next() * playerCount);
        const roll = next();
        const started = performance.now();
        try {
          if (roll < 0.6) {
            const args = nextToken ? `itemName: "", limit: 10, nextToken: "${nextToken}"` : 'itemName: "", limit: 10';
            const page = await post(player, `{ getAuctions(${args}) { nextToken auctions { id bid buyout quantity sellerProfile { id name } gameItem { itemName imageUrl } } } }`);
            nextToken = page.getAuctions.nextToken;
            counts.list++;
          } else if (roll < 0.85) {
            const lot = lots[Math.floor(next() * lots.length)];
            const amount = (bids.get(lot) ?? 1) + 0.01;
            bids.set(lot, amount);
            await post(player, `mutation { bid(auctionId: "${lot}", bid: ${amount.toFixed(2)}) }`);
            counts.bid++;
          } else if (roll < 0.95) {
            await post(player, `mutation { buyout(auctionId: "${lots[Math.floor(next() * lots.length)]}") }`);
            counts.buyout++;
          } else {
            await sell(player);
            counts.sell++;
          }
          latencies.push(performance.now() - started);
        } catch {
          counts.failed++;
        }
      }
    };
    const began = performance.now();
    await Promise.all(Array.from({ length: concurrency }, client));
    const elapsed = (performance.now() - began) / 1000;
    latencies.sort((a, b) => a - b);
    const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))].toFixed(1);
    console.log(
      `${label.padEnd(10)} ${(latencies.length / elapsed).toFixed(0).padStart(6)} req/s  p50 ${at(0.5)} ms  p99 ${at(0.99)} ms  ` +
        `(${latencies.length} requests in ${elapsed.toFixed(1)} s: ${counts.list} lists, ${counts.bid} bids, ${counts.buyout} buyouts, ` +
        `${counts.sell} new lots, ${counts.failed} failed; concurrency ${concurrency})`,
    );
  } finally {
    await stopServer(child);
    fs.rmSync(dataDir, { recursive: true, force: true });
    if (env.DATABASE_URL) {
      const client = new pg.Client({ connectionString: env.DATABASE_URL });
      await client.connect();
      await client.query(`DROP SCHEMA IF EXISTS "${schema}" CASCADE`);
      await client.end();
    }
  }
}

const databaseUrl = process.env.DATABASE_URL;
await run('SQLite', { DATABASE_URL: '' });
if (databaseUrl) await run('PostgreSQL', { DATABASE_URL: databaseUrl });
else console.log('PostgreSQL: skipped (set DATABASE_URL, e.g. from scripts/pg-test-server.sh start)');
