// Two server processes on one database (the PostgreSQL schema, or the SQLite file of one data
// directory): 50 simultaneous buyouts of one lot, spread over both, and exactly one wins.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { gameId, wood } from '../support/marketHarness.js';
import { marketCaller, serviceProcesses } from '../support/serviceProcesses.js';
import { testConfig } from '../support/testConfig.js';

const processes = serviceProcesses();
let env;
let urls;
let call;

before(async () => {
  env = testConfig();
  call = marketCaller(env.config);
  // Both migrate the fresh schema at once.
  urls = (await Promise.all([0, 1].map(() => processes.start(env.env, ['marketplace'])))).map((started) => started.marketplace);
});

after(async () => {
  await processes.stopAll();
  await env?.cleanup();
});

test('50 simultaneous buyouts of one lot over two processes: exactly one wins', async () => {
  await call(urls[0], 'racer-seller', `mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [{itemId: "${wood}", itemCount: 5}]) }`);
  const lot = (
    await call(urls[0], 'racer-seller', `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: 2, buyout: 10, quantity: 5}) { id } }`)
  ).createAuction;
  const buyers = Array.from({ length: 50 }, (_, i) => `racer${i}`);
  await Promise.all(buyers.map((name, i) => call(urls[i % 2], name, '{ getMyProfile { id } }')));

  const answers = await Promise.all(buyers.map((name, i) => call(urls[i % 2], name, `mutation { buyout(auctionId: "${lot.id}") }`)));
  const winners = buyers.filter((_, i) => answers[i].buyout === true);
  assert.equal(winners.length, 1, `winners: ${winners.join(', ')}`);

  const profiles = await Promise.all(
    buyers.map((name, i) => call(urls[i % 2], name, `{ getMyProfile { balance } getMyInventorybyGame(gameId: "${gameId}", limit: 5) { inventory { itemCount } } }`)),
  );
  const spent = profiles.map((answer) => 100 - answer.getMyProfile.balance);
  assert.deepEqual(spent.filter((amount) => amount !== 0), [50]);
  const units = profiles.flatMap((answer) => answer.getMyInventorybyGame.inventory.map((entry) => entry.itemCount));
  assert.deepEqual(units, [5]);
  const seller = await call(urls[1], 'racer-seller', '{ getMyProfile { balance soldCount } }');
  assert.deepEqual(seller.getMyProfile, { balance: 147.5, soldCount: 1 });
});
