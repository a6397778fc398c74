// Every query document of the client (content/graphql/*.graphql) is served: it parses, validates
// against the schema with the arguments the client writes inline (first and next page), and answers
// without errors in the shape the client reads.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { parse, specifiedRules, validate } from 'graphql';
import { schema } from '../../marketplace/service.js';
import { queryLimitRules } from '../../marketplace/QueryLimits.js';
import { gameId, player, startMarket, wood } from '../support/marketHarness.js';

const documentsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../content/graphql');
const documents = fs
  .readdirSync(documentsDir)
  .filter((file) => file.endsWith('.graphql'))
  .map((file) => ({ name: path.basename(file, '.graphql'), text: fs.readFileSync(path.join(documentsDir, file), 'utf8') }));

// The argument texts the client writes; AUCTION, USER and NEXT are filled in when the documents run.
const argumentSets = {
  getUserAuctions: ['userId: "USER", limit: 10', 'userId: "USER", limit: 10, nextToken: "NEXT"'],
  getMyProfile: [''],
  getProfile: ['screenName: "SCREEN"'],
  getAuctions: ['itemName: "", limit: 10', 'itemName: "Wood", limit: 10, nextToken: "NEXT"'],
  getInventory: ['limit: 10', 'limit: 10, nextToken: "NEXT"'],
  getMyInventorybyGame: [`limit: 20, gameId: "${gameId}"`, `limit: 10, nextToken: "NEXT", gameId: "${gameId}"`],
  getMyLogs: ['', 'nextToken: "NEXT"'],
  getAuctionsbyGame: [`gameId: "${gameId}", limit: 10`, `gameId: "${gameId}", limit: 10, nextToken: "NEXT"`],
  getGameItemsbyGame: [`gameId: "${gameId}", limit: 10`, `gameId: "${gameId}", limit: 10, nextToken: "NEXT"`],
  getMyGameScore: [`gameId: "${gameId}"`],
  getHighScores: [`gameId: "${gameId}"`],
  getPriceHistory: [`itemId: "${wood}", days: 30`],
  getMyLogUpdates: [''],
  createAuction: [`newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 3, bid: 1.0, buyout: 2.5, quantity: 4}`],
  cancelAuction: ['auctionId: "AUCTION"'],
  buyout: ['auctionId: "AUCTION"'],
  bid: ['auctionId: "AUCTION", bid: 2.5'],
  updateInventory: [`gameId: "${gameId}", itemId: "${wood}", count: 3`],
  pushInventory: [`gameId: "${gameId}", inventoryDelta: [{itemId: "${wood}", itemCount: 3}]`],
  setHighScore: [`gameId: "${gameId}", score: 1200`],
};

// Writes the arguments after the root field, as the client does ("getMyProfile: getProfile" keeps
// its alias).
function withArguments(text, args) {
  if (!args) return text;
  return text.replace(/(\{\s*)([A-Za-z_][\w]*(?:\s*:\s*[A-Za-z_]\w*)?)/, (whole, open, field) => `${open}${field}(${args})`);
}

// The member the client reads the result from: the alias when there is one.
const resultMember = (text) => /\{\s*([A-Za-z_]\w*)/.exec(text)[1];

test('every client document is known to this test', () => {
  assert.ok(documents.length >= 18, `found ${documents.length} documents`);
  for (const { name } of documents) assert.ok(argumentSets[name], `no arguments known for ${name}`);
});

test('every client document validates against the schema with its arguments', () => {
  const rules = [...specifiedRules, ...queryLimitRules({ maxDepth: 8, maxFields: 300 })];
  for (const { name, text } of documents) {
    for (const args of argumentSets[name]) {
      const document = parse(withArguments(text, args));
      assert.deepEqual(validate(schema, document, rules).map((error) => error.message), [], `${name}(${args})`);
    }
  }
});

let market;
before(async () => {
  market = await startMarket();
});
after(() => market.close());

test('every client document runs and answers under the member the client reads', async () => {
  const seller = player(market, 'docseller');
  const buyer = player(market, 'docbuyer');
  await seller.setItems({ [wood]: 50 });
  await buyer.data('{ getMyProfile { id } }');
  const fill = (args, lot) => args.replace('AUCTION', lot).replace('USER', seller.id).replace('SCREEN', seller.name);
  // buyout, bid and cancel each get a lot of their own; the documents that set the inventory run last.
  const setsInventory = (name) => ['pushInventory', 'updateInventory'].includes(name);
  const ordered = [...documents].sort((a, b) => setsInventory(a.name) - setsInventory(b.name));
  const lots = [];
  for (let i = 0; i < ordered.length; i++) lots.push((await seller.sell({ quantity: 2, bid: 1, buyout: 2 })).id);
  for (const [index, { name, text }] of ordered.entries()) {
    const [firstPage] = argumentSets[name];
    const own = ['cancelAuction', 'createAuction'].includes(name) || setsInventory(name);
    const lot = lots[index];
    const who = own ? seller : buyer;
    const answer = await market.post(who.token, withArguments(text, fill(firstPage, lot)));
    assert.equal(answer.status, 200, `${name}: ${JSON.stringify(answer.body)}`);
    assert.equal(answer.body.errors, undefined, `${name}: ${JSON.stringify(answer.body.errors)}`);
    const result = answer.body.data[resultMember(text)];
    assert.notEqual(result, null, `${name} answered null`);
    if (typeof result === 'boolean') assert.equal(result, true, `${name} answered false`);
  }
});

test('next-page tokens from one answer fetch the following page of the same list', async () => {
  const seller = player(market, 'pager');
  await seller.setItems({ [wood]: 30 });
  const made = [];
  for (let i = 0; i < 25; i++) {
    made.push((await seller.sell({ quantity: 1, bid: 1, buyout: 2 })).id);
    market.clock.advance(i % 3 === 0 ? 0 : 1); // lots made in one millisecond too
  }
  const seen = [];
  let nextToken = null;
  let pages = 0;
  do {
    const args = nextToken ? `userId: "${seller.id}", limit: 10, nextToken: "${nextToken}"` : `userId: "${seller.id}", limit: 10`;
    const page = (await seller.data(`{ getUserAuctions(${args}) { nextToken auctions { id } } }`)).getUserAuctions;
    seen.push(...page.auctions.map((lot) => lot.id));
    nextToken = page.nextToken;
    pages++;
  } while (nextToken);
  assert.equal(pages, 3);
  assert.deepEqual([...seen].sort(), [...made].sort());
});
