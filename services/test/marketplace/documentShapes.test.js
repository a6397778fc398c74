// Documents that differ from one validated before only in their string and number literals skip
// validation; a document whose validity could depend on those values is still validated on its own.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { parse } from 'graphql';
import { shapeOf } from '../../marketplace/DocumentShapes.js';
import { gameId, player, startMarket } from '../support/marketHarness.js';

let market;
before(async () => {
  market = await startMarket();
});
after(() => market.close());

test('one shape for texts that differ only in string and number values; none where values decide validity', () => {
  const same = [
    ['mutation { bid(auctionId: "A1", bid: 2.5) }', 'mutation { bid(auctionId: "B22", bid: 7.25) }'],
    ['{ getAuctions(itemName: "", limit: 10) { nextToken } }', '{ getAuctions(itemName: "Wood", limit: 3) { nextToken } }'],
  ];
  for (const [first, second] of same) assert.equal(shapeOf(parse(first)), shapeOf(parse(second)), second);
  const different = [
    ['mutation { bid(auctionId: "A1", bid: 2.5) }', 'mutation { bid(auctionId: "A1", bid: 2) }'],
    ['{ getAuctions(itemName: "", limit: 10) { nextToken } }', '{ getAuctions(itemName: "", limit: "10") { nextToken } }'],
    ['{ getAuctions(limit: 10) { nextToken } }', '{ getAuctions(limit: 10) { auctions { id } } }'],
    ['{ a: getAuctions(limit: 1) { nextToken } }', '{ b: getAuctions(limit: 1) { nextToken } }'],
  ];
  for (const [first, second] of different) assert.notEqual(shapeOf(parse(first)), shapeOf(parse(second)), second);
  const none = [
    ['an integer beyond 32 bits', '{ getAuctions(limit: 2147483648) { nextToken } }'],
    ['a repeated response name', '{ a: getAuctions(limit: 1) { nextToken } a: getAuctions(limit: 1) { nextToken } }'],
    ['a fragment', '{ getAuctions { ...P } } fragment P on AuctionPage { nextToken }'],
    ['an inline fragment', '{ getAuctions { ... on AuctionPage { nextToken } } }'],
  ];
  for (const [what, text] of none) assert.equal(shapeOf(parse(text)), null, what);
});

test('after a valid document, one of its shape is served and one whose values break the rules is still refused', async () => {
  const pilot = player(market, 'shapes');
  const cases = [
    // [valid first, then a text that must be refused by validation]
    [`{ getAuctionsbyGame(gameId: "${gameId}", limit: 10) { nextToken } }`, `{ getAuctionsbyGame(gameId: "${gameId}", limit: 2147483648) { nextToken } }`],
    [
      '{ a: getAuctions(itemName: "", limit: 1) { nextToken } a: getAuctions(itemName: "", limit: 1) { nextToken } }',
      '{ a: getAuctions(itemName: "", limit: 1) { nextToken } a: getAuctions(itemName: "", limit: 2) { nextToken } }',
    ],
  ];
  for (const [valid, refused] of cases) {
    const first = await market.post(pilot.token, valid);
    assert.equal(first.status, 200, JSON.stringify(first.body));
    assert.equal(first.body.errors, undefined);
    const second = await market.post(pilot.token, refused);
    assert.equal(second.status, 400, refused);
    assert.ok(second.body.errors.length > 0);
  }
  const bids = await Promise.all([1.5, 2.5].map((amount) => market.post(pilot.token, `mutation { bid(auctionId: "01NOSUCHLOT000000000000000", bid: ${amount}) }`)));
  for (const answer of bids) assert.deepEqual(answer.body, { data: { bid: false } });
});
