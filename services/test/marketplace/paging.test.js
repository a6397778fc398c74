// Continuation tokens of the paged lists are the server's own: a token crafted, altered, made for
// another list or by a server with another key is refused as bad input on every list, and nothing
// internal leaks or is logged.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, test } from 'node:test';
import { PageTokens } from '../../marketplace/Paging.js';
import { gameId, iron, player, startMarket, wood } from '../support/marketHarness.js';

let market;
let seller;
before(async () => {
  market = await startMarket();
  seller = player(market, 'tokens');
  await seller.setItems({ [wood]: 10, [iron]: 5 });
  for (let i = 0; i < 3; i++) {
    await seller.sell();
    market.clock.advance(1);
  }
});
after(() => market.close());

// Every paged list, as "name(arguments with NEXT)" and the member holding its entries.
const lists = [
  ['getAuctions', 'itemName: "", limit: 1'],
  ['getAuctionsbyGame', `gameId: "${gameId}", limit: 1`],
  ['getUserAuctions', 'userId: "u-tokens", limit: 1'],
  ['getMyLogs', 'limit: 1'],
  ['getInventory', 'limit: 1'],
  ['getMyInventorybyGame', `gameId: "${gameId}", limit: 1`],
  ['getGameItemsbyGame', `gameId: "${gameId}", limit: 1`],
];

const page = (name, args, token) => `{ ${name}(${args}${token === undefined ? '' : `, nextToken: ${JSON.stringify(token)}`}) { nextToken } }`;
const base64 = (value) => Buffer.from(JSON.stringify(value)).toString('base64url');
const stranger = new PageTokens(crypto.randomBytes(32));

async function firstToken(name, args) {
  const data = await seller.data(page(name, args));
  const token = data[name].nextToken;
  assert.ok(token, `${name} has a second page`);
  return token;
}

test('a page token fetches the next page of its own list', async () => {
  for (const [name, args] of lists) {
    const token = await firstToken(name, args);
    const next = await market.post(seller.token, page(name, args, token));
    assert.equal(next.status, 200, `${name}: ${JSON.stringify(next.body)}`);
    assert.equal(next.body.errors, undefined, name);
  }
});

test('crafted, altered and foreign page tokens are refused as bad input on every list', async () => {
  const logsToken = await firstToken('getMyLogs', 'limit: 1');
  const auctionsToken = await firstToken('getAuctions', 'itemName: "", limit: 1');
  const logged = market.logged.length;
  for (const [name, args] of lists) {
    const own = await firstToken(name, args);
    const [payload, mac] = own.split('.');
    const crafted = [
      ['a text where the time goes', base64(['x', 1])],
      ['a bare key in the old form', base64([Date.now(), 'ZZZZ'])],
      ['a key with a signature of another key', stranger.encode('auctions', [Date.now(), 'ZZZZ'])],
      ['a changed key under the old signature', `${base64([0, 'A'])}.${mac}`],
      ['a changed signature', `${payload}.${mac.slice(0, -2)}${mac.endsWith('AA') ? 'BA' : 'AA'}`],
      ['another list\'s token', name === 'getMyLogs' ? auctionsToken : logsToken],
      ['hostile text', "' OR 1=1 --"],
      ['an overlong token', `${'A'.repeat(600)}.${mac}`],
    ];
    for (const [what, token] of crafted) {
      const answer = await market.post(seller.token, page(name, args, token));
      assert.equal(answer.status, 200, `${name}, ${what}`);
      assert.equal(answer.body.errors?.[0]?.extensions?.code, 'BAD_USER_INPUT', `${name}, ${what}: ${JSON.stringify(answer.body)}`);
    }
  }
  assert.deepEqual(market.logged.slice(logged), [], 'nothing logged as a fault');
});

test('page tokens are the same for every server of one data directory', () => {
  const secret = crypto.randomBytes(32);
  const token = new PageTokens(secret).encode('logs', [5, 'ABC']);
  assert.deepEqual(new PageTokens(Buffer.from(secret)).decode('logs', token), [5, 'ABC']);
  assert.throws(() => new PageTokens(secret).decode('inventory', token), /not a token of this list/);
});
