// Requests for one page of lots that arrive while a read of that page is on its way: a request answers
// from that read only when nothing was committed since it started and no lot on it has expired since;
// otherwise it reads the page itself. A storage whose reads the test answers by hand sets the order.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { test } from 'node:test';
import { Auctions } from '../../marketplace/Auctions.js';
import { PageTokens } from '../../marketplace/Paging.js';

const hour = 3600_000;
const started = Date.parse('2026-03-01T12:00:00Z');

// A row as the lot query gives it (lot, item, game, seller; no bidder).
function lotRow(id, bidCents, expiresAt) {
  const seller = { id: 'seller', name: 'Seller', screen_name: 'seller', title: 'Rookie Pilot', created_at: started };
  const counts = { buy_count: 0, buy_amount: 0, sold_count: 0, sold_amount: 0, posted_auctions_count: 1 };
  const row = { id, game_id: 'game', item_id: 'wood', quantity: 1, bid: bidCents, buyout: 5000, status: 'open' };
  Object.assign(row, { created_at: started, expires_at: expiresAt, item_name: 'Wood', description: 'Logs', game_name: 'Game' });
  for (const [column, value] of Object.entries({ ...seller, ...counts })) row[`s_${column}`] = value;
  for (const column of Object.keys({ ...seller, ...counts })) row[`h_${column}`] = null;
  return row;
}

// A storage whose change count the test sets and whose reads wait until the test answers them, in
// the order they were made.
function heldStorage() {
  const reads = [];
  const storage = {
    dialect: 'sqlite',
    changes: 1,
    reads,
    changeCount: async () => storage.changes,
    read: (fn) => fn({ all: () => new Promise((resolve, reject) => reads.push({ resolve, reject })) }),
    // Waits until the storage holds `count` reads (a few turns of the event loop at most).
    async untilReads(count) {
      for (let turn = 0; reads.length < count && turn < 100; turn++) await new Promise((resolve) => setImmediate(resolve));
      assert.equal(reads.length, count, 'reads made');
    },
  };
  return storage;
}

function auctionsOn(storage, clock) {
  return new Auctions(storage, {
    clock,
    feeRate: 0.05,
    durationUnitMs: 24 * hour,
    publicUrl: 'http://127.0.0.1:1',
    pageTokens: new PageTokens(crypto.randomBytes(32)),
  });
}

const bids = (page) => page.auctions.map((lot) => [lot.id, lot.bid]);
const settle = (promise) => promise.then((page) => bids(page), (error) => error.message);

const early = lotRow('A', 100, started + hour);
const late = lotRow('B', 100, started + 3 * hour);
const raised = { ...late, bid: 250 };

// [what, what happens after the first request starts its read and before the second one asks,
//  the rows the first read gets (or an error), the rows of the second read when there is one,
//  the first answer, the second answer]
const cases = [
  ['nothing happens in between', () => {}, [late, early], null, [['B', 1], ['A', 1]], [['B', 1], ['A', 1]]],
  [
    'a commit in between',
    (storage) => (storage.changes = 2),
    [late, early],
    [raised, early],
    [['B', 1], ['A', 1]],
    [['B', 2.5], ['A', 1]],
  ],
  [
    'a lot on the page expiring in between',
    (storage, clock) => (clock.time = started + 2 * hour),
    [late, early],
    [late],
    [['B', 1], ['A', 1]],
    [['B', 1]],
  ],
  ['the read on its way failing', () => {}, new Error('connection lost'), [late], 'connection lost', [['B', 1]]],
];

for (const [what, between, firstRows, secondRows, firstAnswer, secondAnswer] of cases) {
  test(`a page asked for while its read is on its way: ${what}`, async () => {
    const storage = heldStorage();
    const clock = { time: started, now: () => clock.time };
    const auctions = auctionsOn(storage, clock);
    const first = settle(auctions.list({ gameId: 'game' }, { limit: 10 }));
    await storage.untilReads(1);
    between(storage, clock);
    const second = settle(auctions.list({ gameId: 'game' }, { limit: 10 }));
    // The second request has either joined the first read or made its own by now.
    await new Promise((resolve) => setImmediate(resolve));
    if (firstRows instanceof Error) storage.reads[0].reject(firstRows);
    else storage.reads[0].resolve(firstRows);
    if (secondRows) {
      await storage.untilReads(2);
      storage.reads[1].resolve(secondRows);
    }
    for (let turn = 0; turn < 20; turn++) await new Promise((resolve) => setImmediate(resolve));
    assert.equal(storage.reads.length, secondRows ? 2 : 1, 'reads made');
    assert.deepEqual(await first, firstAnswer);
    assert.deepEqual(await second, secondAnswer);
  });
}
