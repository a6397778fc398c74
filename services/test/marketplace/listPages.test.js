// A page of lots read again answers what the database holds now: after a change through this
// process, after a change by another process on the same database, once a lot on it expires, and
// when the clock is set back.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { loadConfig } from '../../common/config.js';
import { openStorage } from '../../common/storage/Storage.js';
import { gameId, player, startMarket, wood } from '../support/marketHarness.js';

let market;
let other;
before(async () => {
  market = await startMarket();
  other = await openStorage(loadConfig({ env: market.env }));
});
after(async () => {
  await other.close();
  await market.close();
});

const page = async (pilot) =>
  (await pilot.data(`{ getAuctionsbyGame(gameId: "${gameId}", limit: 3) { nextToken auctions { id bid } } }`)).getAuctionsbyGame;

test('a page read again follows every change, expiry and clock step', async () => {
  const seller = player(market, 'pages-seller');
  const buyer = player(market, 'pages-buyer');
  await seller.setItems({ [wood]: 10 });
  const short = await seller.sell({ days: 1 });
  market.clock.advance(1);
  const long = await seller.sell({ days: 3 });
  const started = market.clock.now();
  assert.deepEqual((await page(buyer)).auctions.map((lot) => lot.id), [long.id, short.id]);

  let newest;
  const steps = [
    ['a bid through this process', () => buyer.bid(long.id, 1.5), () => [[long.id, 1.5], [short.id, 1]]],
    [
      'a change by another process',
      () => other.transaction((tx) => tx.run('UPDATE market_auctions SET bid = ? WHERE id = ?', [175, short.id])),
      () => [[long.id, 1.5], [short.id, 1.75]],
    ],
    ['a new lot', async () => (newest = await seller.sell({ days: 3 })), () => [[newest.id, 1], [long.id, 1.5], [short.id, 1.75]]],
    ['the first lot expiring', () => market.clock.set(Date.parse(short.expiration)), () => [[newest.id, 1], [long.id, 1.5]]],
    ['the clock set back', () => market.clock.set(started), () => [[newest.id, 1], [long.id, 1.5], [short.id, 1.75]]],
  ];
  for (const [what, change, expected] of steps) {
    await page(buyer); // read once before the change, so that a kept page would be answered
    await change();
    assert.deepEqual((await page(buyer)).auctions.map((lot) => [lot.id, lot.bid]), expected(), what);
  }
});

test('a page whose lots are unchanged still shows the new figures and names of their sellers and bidders', async () => {
  const seller = player(market, 'figures-seller');
  const bidder = player(market, 'figures-bidder');
  await seller.setItems({ [wood]: 10 });
  const sold = await seller.sell({ buyout: 2 });
  await seller.sell();
  market.clock.advance(1);
  const shown = await seller.sell({ days: 3 });
  assert.equal(await bidder.bid(shown.id, 1.5), true);
  const first = async () =>
    (
      await bidder.data(
        `{ getAuctionsbyGame(gameId: "${gameId}", limit: 1) { auctions { id sellerProfile { soldCount } highBidderProfile { name buyCount } } } }`,
      )
    ).getAuctionsbyGame.auctions;
  // [what, change, the first page then]
  const steps = [
    ['a sale of a lot off the page', () => bidder.buyout(sold.id), { soldCount: 1, name: 'figures-bidder', buyCount: 1 }],
    [
      'the bidder renamed by another process',
      () => other.transaction((tx) => tx.run('UPDATE market_players SET name = ? WHERE id = ?', ['Renamed Pilot', bidder.id])),
      { soldCount: 1, name: 'Renamed Pilot', buyCount: 1 },
    ],
  ];
  for (const [what, change, expected] of steps) {
    await first(); // read once before the change, so that a kept page would be answered
    await change();
    const [lot] = await first();
    assert.deepEqual(
      { id: lot.id, soldCount: lot.sellerProfile.soldCount, name: lot.highBidderProfile.name, buyCount: lot.highBidderProfile.buyCount },
      { id: shown.id, ...expected },
      what,
    );
  }
});
