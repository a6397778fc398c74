// Demo data: a first start shows a living marketplace, and seeding again adds nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { seedDemoData } from '../../marketplace/DemoSeed.js';
import { gameId, player, startMarket } from '../support/marketHarness.js';

let market;
before(async () => {
  market = await startMarket({ settings: { demoData: true } });
});
after(() => market.close());

const lotCount = () => market.storage.read((tx) => tx.get('SELECT COUNT(*) AS lots FROM market_auctions')).then((row) => Number(row.lots));

test('the demo marketplace has lots, some with bids, and a leaderboard', async () => {
  const visitor = player(market, 'visitor');
  const lots = (await visitor.data('{ getAuctions(itemName: "", limit: 100) { auctions { id highBidderProfile { name } gameItem { imageUrl } } } }')).getAuctions.auctions;
  assert.equal(lots.length, 15);
  assert.ok(lots.some((lot) => lot.highBidderProfile) && lots.some((lot) => !lot.highBidderProfile));
  const board = (await visitor.data(`{ getHighScores(gameId: "${gameId}") { score username { name title } } }`)).getHighScores;
  assert.equal(board.length, 5);
  assert.equal((await fetch(lots[0].gameItem.imageUrl)).status, 200, 'picture URLs point at this server');
});

test('seeding an already seeded database adds nothing', async () => {
  const before = await lotCount();
  await seedDemoData(market.marketplace, market.storage, market.clock);
  assert.equal(await lotCount(), before);
});
