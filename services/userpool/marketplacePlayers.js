// The link from a new user to the marketplace: when the marketplace's tables share the storage (its
// migrations have run), signing up makes the player in the same transaction, through the marketplace's
// own ensurePlayer. The player's public screen name is the part of the e-mail before "@", so other
// players never see the address.
import { ensurePlayer } from '../marketplace/Players.js';
import { toCents } from '../marketplace/Money.js';
import { marketplaceSettings } from '../marketplace/settings.js';
import { loadSettings, readSettingsFile } from '../common/settings.js';
import { settingsFilePath } from '../common/config.js';

async function marketplaceTablesPresent(storage) {
  const row = await storage.read((tx) =>
    tx.get("SELECT COUNT(*) AS applied FROM schema_migrations WHERE id = 'marketplace/001-schema'"),
  );
  return Number(row?.applied) > 0;
}

// Resolves to createPlayer(tx, { sub, username, email }), or null when there is no marketplace here.
export async function marketplacePlayerMaker(storage, clock, env = process.env) {
  if (!(await marketplaceTablesPresent(storage))) return null;
  const settings = loadSettings(marketplaceSettings, { env, file: readSettingsFile(settingsFilePath(env)) });
  const starterBalanceCents = toCents(settings.starterBalance);
  return (tx, { sub, email }) => {
    const shownName = email.split('@')[0];
    return ensurePlayer(tx, { id: sub, username: shownName, name: shownName }, { now: clock.now(), starterBalanceCents });
  };
}
