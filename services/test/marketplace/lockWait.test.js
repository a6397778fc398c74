// Requests that wait for a lot's lock act at the moment they get it. Two server processes share one
// database (the PostgreSQL schema, or the SQLite file of one data directory); the test holds the lot's
// lock itself (a row lock, or SQLite's write lock) while bids from both processes queue behind it:
//   - the bids' log entries carry times from after the lock was released, never from before, and
//     their ids begin with those times;
//   - a lot that expires while bids wait is settled, and none of the waiting bids is accepted.
// A lot's duration unit is one second here, so a one-day lot lasts a second.
import assert from 'node:assert/strict';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import Database from 'better-sqlite3';
import pg from 'pg';
import { sqliteFileName } from '../../common/storage/Storage.js';
import { gameId, wood } from '../support/marketHarness.js';
import { marketCaller, serviceProcesses } from '../support/serviceProcesses.js';
import { testConfig } from '../support/testConfig.js';

const processes = serviceProcesses();
let env;
let urls;
let call;

before(async () => {
  env = testConfig({ SKYWARD_AUCTION_DURATION_UNIT_SECONDS: '1', SKYWARD_MARKETPLACE_SETTLE_SECONDS: '0' });
  call = marketCaller(env.config);
  urls = [];
  for (let i = 0; i < 2; i++) urls.push((await processes.start(env.env, ['marketplace'])).marketplace);
});

after(async () => {
  await processes.stopAll();
  await env?.cleanup();
});

// Holds the lock a bid on the lot must wait for, from the test's own connection to the database.
async function holdLot(lotId) {
  if (env.config.databaseUrl) {
    const client = new pg.Client({ connectionString: env.config.databaseUrl });
    await client.connect();
    await client.query(`SET search_path TO "${env.config.databaseSchema}"`);
    await client.query('BEGIN');
    await client.query('SELECT id FROM market_auctions WHERE id = $1 FOR UPDATE', [lotId]);
    return async () => {
      await client.query('COMMIT');
      await client.end();
    };
  }
  const db = new Database(path.join(env.config.dataDir, sqliteFileName));
  db.exec('BEGIN IMMEDIATE');
  return async () => {
    db.exec('COMMIT');
    db.close();
  };
}

const sellLot = (seller, days) =>
  call(urls[0], seller, `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: ${days}, bid: 1, buyout: 100, quantity: 1}) { id expiration } }`)
    .then((data) => data.createAuction);

// Bids of `bidders` on the lot, each amount higher than the one before, sent 10 ms apart over both
// processes while the test holds the lot; the lock is released at `releaseAt` (a time in ms).
async function bidsBehindTheLock(lot, bidders, releaseAt) {
  const release = await holdLot(lot.id);
  const answers = [];
  for (const [i, name] of bidders.entries()) {
    answers.push(call(urls[i % 2], name, `mutation { bid(auctionId: "${lot.id}", bid: ${2 + i}) }`));
    await sleep(10);
  }
  await sleep(Math.max(0, releaseAt - Date.now()));
  const releasedAt = Date.now();
  await release();
  return { accepted: (await Promise.all(answers)).map((answer) => answer.bid), releasedAt };
}

// The time in the first ten characters of an entry's id (Crockford base32 of the milliseconds).
const idTime = (id) => [...id.slice(0, 10)].reduce((ms, digit) => ms * 32 + '0123456789ABCDEFGHJKMNPQRSTVWXYZ'.indexOf(digit), 0);

// The times of the player's Bid entries; each entry's id tells the same time as its timestamp.
const bidTimes = async (name) => {
  const logs = (await call(urls[1], name, '{ getMyLogs(limit: 100) { logs { id action timestamp } } }')).getMyLogs.logs;
  const bids = logs.filter((entry) => entry.action === 'Bid');
  assert.deepEqual(bids.map((entry) => new Date(idTime(entry.id)).toISOString()), bids.map((entry) => entry.timestamp), 'times in the ids');
  return bids.map((entry) => Date.parse(entry.timestamp));
};

test('bids that waited for the lot are logged at the time they got it', async () => {
  await call(urls[0], 'wait-seller', `mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [{itemId: "${wood}", itemCount: 5}]) }`);
  const bidders = Array.from({ length: 8 }, (_, i) => `wait-bidder${i}`);
  await Promise.all(bidders.map((name, i) => call(urls[i % 2], name, '{ getMyProfile { id } }')));
  const lot = await sellLot('wait-seller', 30);
  const { accepted, releasedAt } = await bidsBehindTheLock(lot, bidders, Date.now() + 400);
  assert.ok(accepted.includes(true), 'some bid was accepted');
  const times = (await Promise.all(bidders.map(bidTimes))).flat();
  assert.equal(times.length, accepted.filter(Boolean).length);
  const early = times.filter((time) => time < releasedAt);
  assert.deepEqual(early.map((time) => releasedAt - time), [], 'ms before the lock was free, of Bid entries');
});

test('a lot that expires while bids wait for it is settled, and no waiting bid is accepted', async () => {
  const bidders = Array.from({ length: 6 }, (_, i) => `late-bidder${i}`);
  await Promise.all(bidders.map((name, i) => call(urls[i % 2], name, '{ getMyProfile { id } }')));
  const lot = await sellLot('wait-seller', 1);
  const expiresAt = Date.parse(lot.expiration);
  assert.ok(expiresAt - Date.now() > 500, 'the lot is held well before it expires');
  const { accepted, releasedAt } = await bidsBehindTheLock(lot, bidders, expiresAt + 150);
  assert.ok(releasedAt > expiresAt);
  assert.deepEqual(accepted, bidders.map(() => false), 'bids accepted after the lot expired');
  for (const name of bidders) assert.deepEqual(await bidTimes(name), []);
  const seller = (await call(urls[0], 'wait-seller', '{ getMyLogs(limit: 100) { logs { action } } }')).getMyLogs.logs;
  assert.equal(seller[0].action, 'Expired');
});
