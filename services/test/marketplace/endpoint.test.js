// The HTTP face of the marketplace: health probe, sign-in checks on every operation, request limits
// and error answers that leak nothing.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { after, before, test } from 'node:test';
import { getIntrospectionQuery } from 'graphql';
import { TokenIssuer } from '../../common/tokens/Tokens.js';
import { loadMarketplaceSettings } from '../../marketplace/service.js';
import { player, startMarket } from '../support/marketHarness.js';

let market;
before(async () => {
  market = await startMarket();
});
after(() => market.close());

const profileQuery = 'query getMyProfile { getMyProfile { id balance } }';

test('the health page answers 200 without a token', async () => {
  const response = await fetch(`${market.url}/health`);
  assert.equal(response.status, 200);
  assert.deepEqual(await response.json(), { status: 'ok' });
});

test('every operation needs a valid, unexpired, unrevoked token of this issuer', async () => {
  const good = market.tokenFor('authpilot');
  assert.equal((await market.post(good, profileQuery)).status, 200);
  for (const scheme of ['Bearer', 'bearer', 'BEARER', 'bEaReR']) {
    assert.equal((await market.post(`${scheme} ${good}`, profileQuery)).status, 200, `the scheme word ${scheme} is tolerated`);
  }

  const { privateKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
  const forger = new TokenIssuer({ key: { privateKey, kid: market.tokens.key.kid }, issuer: market.tokens.issuer.issuer, clock: market.clock });
  const [header, payload, signature] = good.split('.');
  const otherPayload = Buffer.from(JSON.stringify({ ...JSON.parse(Buffer.from(payload, 'base64url')), sub: 'u-victim' })).toString('base64url');
  const idToken = market.tokens.issuer.issue({ subject: 'u-authpilot', username: 'authpilot', tokenUse: 'id' }).token;
  const expiring = market.tokenFor('authpilot');
  const revoked = market.tokens.issuer.issue({ subject: 'u-authpilot', username: 'authpilot' });
  await market.tokens.revocations.revokeToken(revoked.claims.jti, revoked.claims.exp);

  const refused = [
    ['missing', null],
    ['garbage', 'not-a-token'],
    ['forged', forger.issue({ subject: 'u-authpilot', username: 'authpilot' }).token],
    ['tampered', `${header}.${otherPayload}.${signature}`],
    ['id token', idToken],
    ['revoked', revoked.token],
  ];
  for (const [what, token] of refused) {
    for (const query of [profileQuery, 'mutation { buyout(auctionId: "A1") }']) {
      const answer = await market.post(token, query);
      assert.equal(answer.status, 401, what);
      assert.equal(answer.body.errors[0].extensions.code, 'UNAUTHENTICATED', what);
      assert.equal(answer.body.data, null, what);
    }
  }
  market.clock.advance(3600 * 1000);
  assert.equal((await market.post(expiring, profileQuery)).status, 401, 'expired');
});

test('signing out everywhere refuses the user’s earlier tokens and no one else’s', async () => {
  const earlier = market.tokenFor('signout');
  const bystander = market.tokenFor('bystander');
  market.clock.advance(1000);
  await market.tokens.revocations.revokeSubjectBefore('u-signout', Math.floor(market.clock.now() / 1000));
  assert.equal((await market.post(earlier, profileQuery)).status, 401);
  assert.equal((await market.post(bystander, profileQuery)).status, 200);
  assert.equal((await market.post(market.tokenFor('signout'), profileQuery)).status, 200, 'a new sign-in works');
});

test('a bid goes ahead only for a token in good standing, and makes the player it has not seen yet', async () => {
  const seller = player(market, 'gateseller');
  await seller.setItems({ '01GR2B5HQTK1SVCT3TP43ZH0BA': 10 });
  const lotOf = (id) => market.storage.read((tx) => tx.get('SELECT bid, high_bidder_id FROM market_auctions WHERE id = ?', [id]));
  const balanceOf = async (id) => (await market.storage.read((tx) => tx.get('SELECT balance FROM market_players WHERE id = ?', [id])))?.balance;
  const send = async (token, query, variables) => {
    const response = await fetch(`${market.url}/graphql`, { method: 'POST', headers: { Authorization: token }, body: JSON.stringify({ query, variables }) });
    return { status: response.status, body: await response.json() };
  };
  const issue = (name) => market.tokens.issuer.issue({ subject: `u-${name}`, username: name });
  const bidText = (lot) => `mutation { bid(auctionId: "${lot.id}", bid: 3) }`;
  // [what, bidder, revoke(claims) before the bid, the document and variables, answer]
  const cases = [
    ['its token id revoked', 'gaterevoked', (claims) => market.tokens.revocations.revokeToken(claims.jti, claims.exp), bidText, 401],
    ['signed out everywhere after it', 'gatesignout', (claims) => market.tokens.revocations.revokeSubjectBefore(claims.sub, claims.iat + 1), bidText, 401],
    ['issued in the second of the sign-out', 'gatesamesecond', (claims) => market.tokens.revocations.revokeSubjectBefore(claims.sub, claims.iat), bidText, { bid: true }],
    ['a player not seen before', 'gatenewcomer', null, bidText, { bid: true }],
    [
      'an alias and variables',
      'gatevariables',
      null,
      (lot) => ['mutation place($lot: ID!, $amount: Float!) { placed: bid(auctionId: $lot, bid: $amount) }', { lot: lot.id, amount: 3 }],
      { placed: true },
    ],
  ];
  for (const [what, name, revoke, document, answer] of cases) {
    const lot = await seller.sell({ quantity: 1, bid: 1, buyout: 5 });
    const { token, claims } = issue(name);
    if (revoke) {
      await market.data(token, '{ getMyProfile { id } }'); // the player exists: only the token stands in the way
      await revoke(claims);
    }
    const before = await balanceOf(claims.sub);
    const [query, variables] = [document(lot)].flat();
    const { status, body } = await send(token, query, variables);
    if (answer === 401) {
      assert.equal(status, 401, what);
      assert.equal(body.errors[0].extensions.code, 'UNAUTHENTICATED', what);
      assert.deepEqual(await lotOf(lot.id), { bid: 100, high_bidder_id: null }, `${what}: the lot is as it was`);
      assert.equal(await balanceOf(claims.sub), before, `${what}: nothing held`);
    } else {
      assert.deepEqual({ status, body }, { status: 200, body: { data: answer } }, what);
      assert.deepEqual(await lotOf(lot.id), { bid: 300, high_bidder_id: claims.sub }, what);
      assert.equal(await balanceOf(claims.sub), (before ?? 100 * 100) - 300, `${what}: the bid is held`);
    }
  }
});

test('a document that asks for more than one bid, or for a bid under a directive, is run whole', async () => {
  const seller = player(market, 'wholeseller');
  const bidder = player(market, 'wholebidder');
  await seller.setItems({ '01GR2B5HQTK1SVCT3TP43ZH0BA': 10 });
  await bidder.profile(); // a player already, as a bid taken in one call needs
  const highBidder = async (lot) =>
    (await market.storage.read((tx) => tx.get('SELECT high_bidder_id FROM market_auctions WHERE id = ?', [lot.id]))).high_bidder_id;
  // [what, document over two fresh lots, answer, whether each lot then has the bidder's bid]
  const cases = [
    ['two bids', (a, b) => `mutation { first: bid(auctionId: "${a.id}", bid: 2) second: bid(auctionId: "${b.id}", bid: 2) }`, { first: true, second: true }, [true, true]],
    ['a bid left out', (a) => `mutation { bid(auctionId: "${a.id}", bid: 2) @include(if: false) }`, {}, [false, false]],
    ['a bid and the type name', (a) => `mutation { bid(auctionId: "${a.id}", bid: 2) __typename }`, { bid: true, __typename: 'Mutation' }, [true, false]],
  ];
  for (const [what, document, answer, placed] of cases) {
    const lots = [await seller.sell({ quantity: 1, bid: 1, buyout: 5 }), await seller.sell({ quantity: 1, bid: 1, buyout: 5 })];
    assert.deepEqual(await bidder.data(document(...lots)), answer, what);
    assert.deepEqual(await Promise.all(lots.map(highBidder)), placed.map((yes) => (yes ? bidder.id : null)), what);
  }
});

test('a bid the storage fails to make answers an internal error that tells nothing, and changes nothing', async () => {
  const seller = player(market, 'failseller');
  const bidder = player(market, 'failbidder');
  await seller.setItems({ '01GR2B5HQTK1SVCT3TP43ZH0BA': 2 });
  const lot = await seller.sell({ quantity: 1, bid: 1, buyout: 5 });
  await bidder.profile(); // a player already, so the bid goes the shortest way there is
  const logged = market.logged.length;
  await market.storage.transaction((tx) => tx.exec('ALTER TABLE market_logs RENAME TO market_logs_away'));
  let answer;
  try {
    answer = await market.post(bidder.token, `mutation { bid(auctionId: "${lot.id}", bid: 2) }`);
  } finally {
    await market.storage.transaction((tx) => tx.exec('ALTER TABLE market_logs_away RENAME TO market_logs'));
  }
  assert.deepEqual(answer, {
    status: 200,
    body: { data: { bid: null }, errors: [{ message: 'internal error', path: ['bid'], extensions: { code: 'INTERNAL' } }] },
  });
  assert.ok(market.logged.slice(logged).some((line) => line.startsWith('marketplace operation failed')), 'the failure is logged');
  const row = await market.storage.read((tx) => tx.get('SELECT bid, high_bidder_id FROM market_auctions WHERE id = ?', [lot.id]));
  assert.deepEqual(row, { bid: 100, high_bidder_id: null });
});

test('a player acts only as themself: the token, not an argument, names who bids or cancels', async () => {
  const seller = player(market, 'ownseller');
  const other = player(market, 'ownother');
  await seller.setItems({ '01GR2B5HQTK1SVCT3TP43ZH0BA': 2 });
  const lot = await seller.sell({ quantity: 1, bid: 1, buyout: 5 });
  assert.equal(await other.cancel(lot.id), false);
  const unknownArgument = await market.post(other.token, `mutation { bid(auctionId: "${lot.id}", bid: 2, userId: "${seller.id}") }`);
  assert.equal(unknownArgument.status, 400);
  assert.equal(await seller.bid(lot.id, 2), false, 'a seller cannot bid up their own lot');
  assert.equal(await seller.cancel(lot.id), true);
});

test('arguments may also travel as variables', async () => {
  const token = market.tokenFor('variables');
  const body = JSON.stringify({ query: 'query scores($game: ID!) { getMyGameScore(gameId: $game) }', variables: { game: '01GQ7SKYWARD0SA1VAGE000000' } });
  const response = await fetch(`${market.url}/graphql`, { method: 'POST', headers: { Authorization: token }, body });
  assert.deepEqual(await response.json(), { data: { getMyGameScore: 0 } });
  const badVariables = JSON.stringify({ query: '{ getMyProfile { id } }', variables: [1] });
  assert.equal((await fetch(`${market.url}/graphql`, { method: 'POST', headers: { Authorization: token }, body: badVariables })).status, 400);
});

test('variables that do not fit their types are the caller\'s mistake: named, BAD_USER_INPUT, nothing logged', async () => {
  const token = market.tokenFor('mistyped');
  const logged = market.logged.length;
  const cases = [
    ['text for an Int', '{"query":"query($l: Int!) { getAuctions(limit: $l) { auctions { id } } }","variables":{"l":"ten"}}', '$l'],
    ['a number too large for a Float', '{"query":"mutation($a: ID!, $b: Float!) { bid(auctionId: $a, bid: $b) }","variables":{"a":"A1","b":1e400}}', '$b'],
    ['a missing required variable', '{"query":"query($g: ID!) { getMyGameScore(gameId: $g) }","variables":{}}', '$g'],
    ['an object for a list', '{"query":"mutation($d: [InventoryDelta!]!) { pushInventory(gameId: \\"G\\", inventoryDelta: $d) }","variables":{"d":{"x":1}}}', '$d'],
  ];
  for (const [what, body, name] of cases) {
    const response = await fetch(`${market.url}/graphql`, { method: 'POST', headers: { Authorization: token }, body });
    const answer = await response.json();
    assert.equal(response.status, 400, `${what}: ${JSON.stringify(answer)}`);
    assert.equal(answer.errors[0].extensions.code, 'BAD_USER_INPUT', what);
    assert.ok(answer.errors[0].message.includes(`Variable "${name}"`), `${what}: ${answer.errors[0].message}`);
  }
  assert.equal(market.logged.length, logged, `nothing logged: ${market.logged.slice(logged).join('\n')}`);
});

// An introspection query with `levels` nested ofType selections (the standard query has 9).
const deepIntrospection = (levels) => `{ __schema { types { fields { type { ${'ofType { '.repeat(levels)}name${' }'.repeat(levels)} } } } } }`;

test('the standard introspection query is served in development, and only it may go past the limits', async () => {
  const token = market.tokenFor('introspect');
  const full = getIntrospectionQuery({ descriptions: true, specifiedByUrl: true, directiveIsRepeatable: true, schemaDescription: true, inputValueDeprecation: true, oneOf: true });
  for (const query of [getIntrospectionQuery(), full]) {
    const answer = await market.post(token, query);
    assert.equal(answer.status, 200, JSON.stringify(answer.body).slice(0, 300));
    assert.ok(answer.body.data.__schema.types.some((type) => type.name === 'Auction'));
  }
  const deeper = deepIntrospection(14);
  const mixed = `{ getMyProfile { id } __schema { types { fields { type { ofType { ofType { ofType { ofType { name } } } } } } } } }`;
  const tooWide = `{ __schema { ${Array.from({ length: 400 }, (_, i) => `t${i}: queryType { name }`).join(' ')} } }`;
  for (const [what, query] of [['deeper than the standard query', deeper], ['mixed with operations', mixed], ['wider than the standard query', tooWide]]) {
    assert.equal((await market.post(token, query)).status, 400, what);
  }
});

test('a production settings file turns introspection off', async () => {
  const production = new URL('../../settings.production.json', import.meta.url).pathname;
  assert.equal(loadMarketplaceSettings({ SKYWARD_SERVICES_SETTINGS: production }).introspection, false);
  assert.equal(loadMarketplaceSettings({ SKYWARD_SERVICES_SETTINGS: '/nonexistent/settings.json' }).introspection, true);
  const closed = await startMarket({ settings: { introspection: false } });
  try {
    const token = closed.tokenFor('closed');
    const answer = await closed.post(token, getIntrospectionQuery());
    assert.equal(answer.status, 400);
    assert.equal((await closed.post(token, '{ __schema { queryType { name } } }')).status, 400, 'no schema reading at all');
    assert.equal((await closed.post(token, deepIntrospection(4))).status, 400);
    assert.equal((await closed.post(token, profileQuery)).status, 200);
  } finally {
    await closed.close();
  }
});

test('oversized, malformed and overreaching requests are refused with a GraphQL error', async () => {
  const token = market.tokenFor('limits');
  const deep = `{ getAuctions { auctions { sellerProfile { id } gameItem { itemId } } } ${'__typename '.repeat(1)}}`;
  const nested = '{ getMyLogs { logs { auctionItem { sellerProfile { name } } } } }';
  const manyFields = `{ ${Array.from({ length: 301 }, (_, i) => `a${i}: getMyGameScore(gameId: "x")`).join(' ')} }`;
  const bomb = `query { ...A } fragment A on Query { ${Array.from({ length: 20 }, (_, i) => `f${i}: getMyProfile { ...B }`).join(' ')} } fragment B on Profile { ${Array.from({ length: 20 }, (_, i) => `g${i}: id`).join(' ')} }`;
  const cases = [
    ['not JSON', '{"query": ', 400],
    ['no query', JSON.stringify({ nothing: 1 }), 400],
    ['odd operation name', JSON.stringify({ query: '{ getMyProfile { id } }', operationName: { x: 1 } }), 400],
    ['syntax', JSON.stringify({ query: '{ getMyProfile { ' }), 400],
    ['unknown field', JSON.stringify({ query: '{ getEverything }' }), 400],
    ['two operations', JSON.stringify({ query: 'query a { getMyProfile { id } } query b { getMyProfile { id } }' }), 400],
    ['too many fields', JSON.stringify({ query: manyFields }), 400],
    ['fragment bomb', JSON.stringify({ query: bomb }), 400],
    ['introspection too deep', JSON.stringify({ query: deepIntrospection(14) }), 400],
    ['too large', JSON.stringify({ query: `{ getMyProfile { id } } # ${'x'.repeat(70000)}` }), 413],
  ];
  for (const [what, body, status] of cases) {
    const response = await fetch(`${market.url}/graphql`, { method: 'POST', headers: { Authorization: token }, body });
    assert.equal(response.status, status, what);
    const answer = await response.json();
    assert.ok(Array.isArray(answer.errors) && answer.errors.length > 0, what);
    assert.doesNotMatch(JSON.stringify(answer), /at \w+ \(|\.js:\d+|SELECT /, `${what} leaks internals`);
  }
  assert.equal((await market.post(token, deep)).status, 200, 'the documents the client sends fit the limits');
  assert.equal((await market.post(token, nested)).status, 200);
  const get = await fetch(`${market.url}/graphql?query={getMyProfile{id}}`, { headers: { Authorization: token } });
  assert.equal(get.status, 405, 'operations are posted');
});

test('pictures are PNGs, and a path outside the picture names is not found', async () => {
  const picture = await fetch(`${market.url}/pictures/items/01GR2B5HQTK1SVCT3TP43ZH0BA.png`);
  assert.equal(picture.status, 200);
  assert.equal(picture.headers.get('content-type'), 'image/png');
  const bytes = Buffer.from(await picture.arrayBuffer());
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  for (const bad of ['/pictures/items/..%2F..%2Fetc%2Fpasswd.png', '/pictures/secrets/x.png', '/pictures/items/a%00b.png', '/nothing']) {
    assert.equal((await fetch(`${market.url}${bad}`)).status, 404, bad);
  }
});
