// Compiled queries answer byte for byte what graphql-js answers for the same document, viewer and
// data, and leave every document they do not fit to graphql-js.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { execute, parse } from 'graphql';
import { compileQuery } from '../../marketplace/CompiledQuery.js';
import { schema } from '../../marketplace/service.js';
import { gameId, iron, player, startMarket, wood } from '../support/marketHarness.js';

const documentsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../content/graphql');
const clientDocument = (name, args) => {
  const text = fs.readFileSync(path.join(documentsDir, `${name}.graphql`), 'utf8');
  return args ? text.replace(/(\{\s*)([A-Za-z_]\w*(?:\s*:\s*[A-Za-z_]\w*)?)/, (whole, open, field) => `${open}${field}(${args})`) : text;
};

let market;
let seller;
let bidder;
before(async () => {
  market = await startMarket();
  seller = player(market, 'compiled-seller');
  bidder = player(market, 'compiled-bidder');
  await seller.setItems({ [wood]: 40, [iron]: 10 });
  await bidder.setItems({ [iron]: 3 });
  const lots = [];
  for (let i = 0; i < 14; i++) {
    lots.push((await seller.sell({ itemId: i % 2 ? wood : iron, quantity: 1, bid: 1, buyout: 3 + i })).id);
    market.clock.advance(1);
  }
  assert.equal(await bidder.bid(lots[2], 2.5), true);
  assert.equal(await bidder.buyout(lots[3]), true);
  await bidder.data(`mutation { setHighScore(gameId: "${gameId}", score: 4200) }`);
  await seller.data(`mutation { setHighScore(gameId: "${gameId}", score: 900) }`);
});
after(() => market.close());

// Runs the text both ways for the viewer; returns [compiled text or null, graphql-js answer text].
async function bothWays(text, viewerName, variables) {
  const document = parse(text);
  const viewer = await market.marketplace.viewer({ sub: `u-${viewerName}`, username: viewerName });
  const rootValue = market.marketplace.rootValue();
  const compiled = compileQuery(schema, document);
  const fast = compiled ? await compiled(rootValue, { viewer }, variables) : null;
  const result = await execute({ schema, document, rootValue, contextValue: { viewer }, variableValues: variables });
  const answer = { data: result.data ?? null };
  if (result.errors?.length) answer.errors = result.errors.map((error) => error.message);
  return [fast, JSON.stringify(answer)];
}

test('every read document of the client answers the same compiled as through graphql-js', async () => {
  const cases = [
    ['getAuctionsbyGame', `gameId: "${gameId}", limit: 10`],
    ['getAuctions', 'itemName: "", limit: 10'],
    ['getAuctions', 'itemName: "Wood", limit: 3'],
    ['getUserAuctions', `userId: "u-compiled-seller", limit: 10`],
    ['getMyProfile', ''],
    ['getProfile', 'screenName: "compiled-seller"'],
    ['getInventory', 'limit: 10'],
    ['getMyInventorybyGame', `limit: 20, gameId: "${gameId}"`],
    ['getMyLogs', ''],
    ['getGameItemsbyGame', `gameId: "${gameId}", limit: 10`],
    ['getMyGameScore', `gameId: "${gameId}"`],
    ['getHighScores', `gameId: "${gameId}"`],
  ];
  for (const [name, args] of cases) {
    for (const viewer of ['compiled-seller', 'compiled-bidder']) {
      const [fast, reference] = await bothWays(clientDocument(name, args), viewer);
      assert.notEqual(fast, null, `${name}(${args}) was not compiled`);
      assert.equal(fast, reference, `${name}(${args}) for ${viewer}`);
    }
  }
});

test('aliases, repeated fields, fragments, several root fields and variables answer the same', async () => {
  const cases = [
    [`{ a: getAuctionsbyGame(gameId: "${gameId}", limit: 2) { auctions { id x: id bid } } b: getMyProfile { balance } }`],
    [`{ getAuctionsbyGame(gameId: "${gameId}", limit: 4) { auctions { id sellerProfile { name } sellerProfile { id name } } } }`],
    [`query { getAuctions(itemName: "") { ...Page } } fragment Page on AuctionPage { nextToken auctions { ... on Auction { id gameItem { itemName } } ...Lot } } fragment Lot on Auction { quantity highBidderProfile { name } }`],
    ['query Lots($n: Int, $name: String) { getAuctions(itemName: $name, limit: $n) { nextToken auctions { id } } }', { n: 2, name: 'iron' }],
    ['query Lots($n: Int) { getAuctions(limit: $n) { auctions { id } } }', {}],
    [`{ getMyGameScore(gameId: "${gameId}") getHighScores(gameId: "${gameId}") { score username { name soldAmount } } }`],
  ];
  for (const [text, variables] of cases) {
    const [fast, reference] = await bothWays(text, 'compiled-bidder', variables);
    assert.notEqual(fast, null, `${text} was not compiled`);
    assert.equal(fast, reference, text);
  }
});

test('documents of another shape, and answers that do not fit, are left to graphql-js', async () => {
  const notCompiled = [
    ['a mutation', `mutation { setHighScore(gameId: "${gameId}", score: 1) }`],
    ['a directive', '{ getMyProfile { id @include(if: true) } }'],
    ['a directive on the operation', 'query Q @deprecated { getMyProfile { id } }'],
    ['a type name', '{ getMyProfile { __typename id } }'],
    ['introspection', '{ __schema { queryType { name } } }'],
  ];
  for (const [what, text] of notCompiled) assert.equal(compileQuery(schema, parse(text)), null, what);

  const fallBack = [
    ['a resolver refusing its arguments', `{ getAuctionsbyGame(gameId: "${gameId}", limit: 1000) { nextToken } }`, undefined],
    ['an unknown game', '{ getMyGameScore(gameId: "01NOSUCHGAME0000000000000") }', undefined],
    ['a variable of the wrong type', 'query Q($n: Int) { getAuctions(limit: $n) { nextToken } }', { n: 'ten' }],
  ];
  for (const [what, text, variables] of fallBack) {
    const [fast, reference] = await bothWays(text, 'compiled-bidder', variables);
    assert.equal(fast, null, what);
    assert.match(reference, /"errors"/, what);
  }
});

test('through the endpoint a refused read answers its error, and a compiled read its data', async () => {
  const refused = await market.post(bidder.token, `{ getAuctionsbyGame(gameId: "${gameId}", limit: 1000) { nextToken } }`);
  assert.equal(refused.status, 200);
  assert.equal(refused.body.errors[0].extensions.code, 'BAD_USER_INPUT');
  assert.deepEqual(refused.body.data, { getAuctionsbyGame: null });
  const page = await market.post(bidder.token, clientDocument('getAuctionsbyGame', `gameId: "${gameId}", limit: 10`));
  assert.equal(page.body.errors, undefined);
  assert.equal(page.body.data.getAuctionsbyGame.auctions.length, 10);
  assert.equal(typeof page.body.data.getAuctionsbyGame.nextToken, 'string');
});
