#!/usr/bin/env node
// Development helper: makes (or finds) a marketplace player and prints an access token for it, signed
// with the services' key in the data directory, so the marketplace can be tried without the user pool.
//   node services/bin/dev-token.js --user NAME [--balance AMOUNT] [--items COUNT] [--json]
// --balance sets the player's balance, --items gives COUNT units of every item of the game, --json
// prints {"token", "userId", "gameId"} instead of the bare token. Only for services bound to loopback.
import { parseArgs } from 'node:util';
import { systemClock } from '../common/clock.js';
import { loadConfig } from '../common/config.js';
import { openStorage } from '../common/storage/Storage.js';
import { revocationMigrations } from '../common/tokens/Revocations.js';
import { createTokenService } from '../common/tokens/TokenService.js';
import { Marketplace } from '../marketplace/Marketplace.js';
import { gameIds, marketplaceMigrations } from '../marketplace/migrations.js';
import { toCents } from '../marketplace/Money.js';
import { pageTokensFor } from '../marketplace/Paging.js';
import { loadMarketplaceSettings } from '../marketplace/service.js';

function fail(message) {
  console.error(`dev-token: ${message}`);
  process.exit(2);
}

const { values } = parseArgs({
  options: {
    user: { type: 'string' },
    balance: { type: 'string' },
    items: { type: 'string' },
    json: { type: 'boolean', default: false },
  },
});
if (!values.user || !/^[0-9A-Za-z_-]{1,48}$/.test(values.user)) fail('--user NAME is required (letters, digits, "-", "_")');
const balance = values.balance === undefined ? null : Number(values.balance);
if (balance !== null && !(Number.isFinite(balance) && balance >= 0)) fail('--balance must be a non-negative amount');
const items = values.items === undefined ? null : Number(values.items);
if (items !== null && !(Number.isSafeInteger(items) && items >= 0)) fail('--items must be a whole number');

const config = loadConfig();
if (!/^(127\.|localhost$|::1$)/.test(config.bindHost)) fail('tokens are made only for services bound to loopback');

const storage = await openStorage(config, { migrations: [...revocationMigrations, ...marketplaceMigrations] });
try {
  const tokens = createTokenService({ config, storage, clock: systemClock });
  const settings = { ...loadMarketplaceSettings(), demoData: false };
  const marketplace = new Marketplace({ storage, clock: systemClock, settings, publicUrl: '', pageTokens: pageTokensFor(config.dataDir) });
  const claims = { sub: `dev-${values.user.toLowerCase()}`, username: values.user };
  const viewer = await marketplace.viewer(claims);
  if (balance !== null) {
    await storage.transaction((tx) => tx.run('UPDATE market_players SET balance = ? WHERE id = ?', [toCents(balance), viewer.id]));
  }
  if (items !== null) {
    const gameId = gameIds[0];
    const all = await storage.read((tx) => tx.all('SELECT item_id FROM market_items WHERE game_id = ?', [gameId]));
    const inventoryDelta = all.map((row) => ({ itemId: row.item_id, itemCount: items }));
    await marketplace.rootValue().pushInventory({ gameId, inventoryDelta }, { viewer });
  }
  const { token } = tokens.issuer.issue({ subject: claims.sub, username: claims.username });
  console.log(values.json ? JSON.stringify({ token, userId: viewer.id, gameId: gameIds[0] }) : token);
} finally {
  await storage.close();
}
