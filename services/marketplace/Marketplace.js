// The marketplace's operations as GraphQL root fields: each checks its arguments, then runs against the
// storage on behalf of the signed-in player (the viewer), who is made a player on first sight.
import * as check from './Arguments.js';
import { Auctions } from './Auctions.js';
import { listGameItems } from './GameItems.js';
import { setCounts, listInventory } from './Inventory.js';
import { listLogs } from './Logs.js';
import { toCents } from './Money.js';
import {
  notRevokedCondition,
  notRevokedParameters,
  revocationColumns,
  revocationParameters,
  revokedBy,
} from '../common/tokens/Revocations.js';
import { ensurePlayer, profileOf } from './Players.js';
import { priceHistory } from './PriceHistory.js';
import { leaderboard, myScore, raiseScore } from './Scores.js';

export class Marketplace {
  // settings: the marketplace settings (see settings.js); publicUrl: base URL of the pictures;
  // pageTokens: the PageTokens (Paging.js) of the servers sharing this storage.
  constructor({ storage, clock, settings, publicUrl, pageTokens }) {
    this.storage = storage;
    this.clock = clock;
    this.settings = settings;
    this.pageTokens = pageTokens;
    this.auctions = new Auctions(storage, {
      clock,
      feeRate: settings.feeRate,
      durationUnitMs: settings.auctionDurationUnitSeconds * 1000,
      publicUrl,
      pageTokens,
      serverFunctions: storage.dialect === 'postgres' && settings.serverFunctions !== false,
    });
    // Games come with the catalogue and are never removed: one seen is not looked up again.
    this.knownGames = new Set();
  }

  get publicUrl() {
    return this.auctions.rules.publicUrl;
  }

  // Set once the server knows its address, when no public URL is configured.
  set publicUrl(url) {
    this.auctions.rules.publicUrl = url;
  }

  // For verified token claims: whether the token is revoked, and the player behind it (null when there
  // is none yet), in one query. Where the storage's change count can ride on a query, it comes along
  // (read before any row the request reads, as the pages of lots want it), else changes is undefined.
  async findViewer(claims) {
    const changeColumn = this.storage.changeCountColumn ? `, ${this.storage.changeCountColumn} AS change_count` : '';
    const row = await this.storage.read((tx) =>
      tx.get(`SELECT ${revocationColumns}${changeColumn}, p.* FROM (SELECT 1 AS present) r LEFT JOIN market_players p ON p.id = ?`, [
        ...revocationParameters(claims),
        claims.sub,
      ]),
    );
    const { revoked_id: revokedId, revoked_before: revokedBefore, present, change_count: changes, ...player } = row;
    return { revoked: revokedBy(row, claims), player: player.id == null ? null : player, changes };
  }

  // Mutations the storage can run in one statement with the viewer's checks (see OneCallMutation.js),
  // by field: (claims, args) resolves to the field's value, or to undefined to leave the request to
  // the general way (which makes a new player, settles a lot whose time is up and answers errors).
  oneCallMutations() {
    if (!this.auctions.rules.serverFunctions) return {};
    const { auctions } = this;
    return {
      bid: (claims, args) =>
        this.#inOneCall(claims, () => {
          const [auctionId, amountCents] = [check.identifier('auctionId', args.auctionId), check.amount('bid', args.bid)];
          return { auctionId, call: (guard) => auctions.bidInOneCall(claims.sub, auctionId, amountCents, guard) };
        }),
      buyout: (claims, args) =>
        this.#inOneCall(claims, () => {
          const auctionId = check.identifier('auctionId', args.auctionId);
          return { auctionId, call: (guard) => auctions.buyoutInOneCall(claims.sub, auctionId, guard) };
        }),
    };
  }

  // A change to a lot that goes ahead in the same statement as the revocation check, and only for a
  // token in good standing whose player exists already. prepare() checks the arguments (throwing on
  // bad ones, which the general way answers) and gives { auctionId, call(guard) }, call making the
  // change in one call (see Auctions.bidInOneCall). Resolves to whether it was accepted, or to
  // undefined for the general way.
  //
  // A lot that is closed (or missing) is refused without calling: a closed lot never opens again, so
  // its status read in the statement decides as the locked read would. Taking the lot's lock only to
  // refuse would write the row and end a transaction of its own, which changes the count that every
  // process keeps its pages of lots by.
  async #inOneCall(claims, prepare) {
    let prepared;
    try {
      prepared = prepare();
    } catch {
      return undefined;
    }
    if (!Number.isSafeInteger(claims.iat)) return undefined;
    const { outcome, row } = await prepared.call({
      columns: `${revocationColumns}, (SELECT id FROM market_players WHERE id = ?) AS player_id, (SELECT status FROM market_auctions WHERE id = ?) AS lot_status`,
      columnParameters: [...revocationParameters(claims), claims.sub, prepared.auctionId],
      condition: `${notRevokedCondition('g')} AND g.player_id IS NOT NULL AND g.lot_status = 'open'`,
      conditionParameters: notRevokedParameters(claims),
    });
    if (revokedBy(row, claims) || row.player_id == null) return undefined;
    if (row.lot_status !== 'open') return false;
    if (outcome !== 'accepted' && outcome !== 'refused') return undefined;
    return outcome === 'accepted';
  }

  // The player behind verified token claims, made on first sight.
  async viewer(claims) {
    const identity = { id: claims.sub, username: claims.username || claims.sub, name: claims.name };
    const starter = { now: this.clock.now(), starterBalanceCents: toCents(this.settings.starterBalance) };
    const find = () => this.storage.read((tx) => tx.get('SELECT * FROM market_players WHERE id = ?', [identity.id]));
    const row = await find();
    if (row) return row;
    try {
      await this.storage.transaction((tx) => ensurePlayer(tx, identity, starter));
    } catch {
      // Another request made a player with this screen name meanwhile; the second try sees it and picks
      // another name.
      await this.storage.transaction((tx) => ensurePlayer(tx, identity, starter));
    }
    return find();
  }

  async #requireGame(tx, gameId) {
    check.identifier('gameId', gameId);
    if (this.knownGames.has(gameId)) return gameId;
    return this.#lookUpGame(tx, gameId);
  }

  // The game id checked, without taking a connection when the game is known already.
  #knownGame(gameId) {
    check.identifier('gameId', gameId);
    if (this.knownGames.has(gameId)) return gameId;
    return this.storage.read((tx) => this.#lookUpGame(tx, gameId));
  }

  async #lookUpGame(tx, gameId) {
    if (!(await tx.get('SELECT id FROM market_games WHERE id = ?', [gameId]))) {
      throw check.badInput('gameId is not a game of this marketplace');
    }
    this.knownGames.add(gameId);
    return gameId;
  }

  // Root field resolvers for graphql-js: (args, context) with context.viewer the player row.
  rootValue() {
    const read = (fn) => this.storage.read(fn);
    // context.changes: the storage's change count read with the viewer, when it came along.
    const auctionPage = (filter, args, { changes }) =>
      this.auctions.list(filter, { limit: check.pageSize(args.limit), nextToken: args.nextToken, changes });
    return {
      getMyProfile: (args, { viewer }) => read((tx) => profileOf(tx, viewer, { viewerId: viewer.id, publicUrl: this.publicUrl })),
      getProfile: ({ screenName }, { viewer }) =>
        read(async (tx) => {
          check.text('screenName', screenName, check.limits.maxNameLength);
          const row = await tx.get('SELECT * FROM market_players WHERE screen_name = ?', [screenName]);
          return row ? profileOf(tx, row, { viewerId: viewer.id, publicUrl: this.publicUrl }) : null;
        }),
      getAuctions: (args, context) =>
        auctionPage({ itemName: check.text('itemName', args.itemName, check.limits.maxSearchLength, { optional: true }) }, args, context),
      getAuctionsbyGame: async (args, context) => auctionPage({ gameId: await this.#knownGame(args.gameId) }, args, context),
      getUserAuctions: (args, context) => auctionPage({ sellerId: check.identifier('userId', args.userId) }, args, context),
      getGameItemsbyGame: (args) =>
        read(async (tx) =>
          listGameItems(tx, await this.#requireGame(tx, args.gameId), { ...this.#page(args), publicUrl: this.publicUrl }),
        ),
      getInventory: (args, { viewer }) =>
        read((tx) => listInventory(tx, viewer, { ...this.#page(args), publicUrl: this.publicUrl })),
      getMyInventorybyGame: (args, { viewer }) =>
        read(async (tx) =>
          listInventory(tx, viewer, {
            gameId: await this.#requireGame(tx, args.gameId),
            ...this.#page(args),
            publicUrl: this.publicUrl,
          }),
        ),
      getMyLogs: (args, { viewer }) =>
        read((tx) => listLogs(tx, viewer.id, { ...this.#page(args), publicUrl: this.publicUrl })),
      getMyGameScore: ({ gameId }, { viewer }) =>
        read(async (tx) => myScore(tx, viewer.id, await this.#requireGame(tx, gameId))),
      getPriceHistory: (args) =>
        read((tx) => priceHistory(tx, check.identifier('itemId', args.itemId), { days: args.days, now: this.clock.now() })),
      getHighScores: ({ gameId }) =>
        read(async (tx) =>
          leaderboard(tx, await this.#requireGame(tx, gameId), { size: this.settings.leaderboardSize, publicUrl: this.publicUrl }),
        ),

      createAuction: ({ newAuction }, { viewer }) => this.auctions.create(viewer.id, auctionInput(newAuction)),
      cancelAuction: ({ auctionId }, { viewer }) => this.auctions.cancel(viewer.id, check.identifier('auctionId', auctionId)),
      buyout: ({ auctionId }, { viewer }) => this.auctions.buyout(viewer.id, check.identifier('auctionId', auctionId)),
      bid: (args, { viewer }) =>
        this.auctions.bid(viewer.id, check.identifier('auctionId', args.auctionId), check.amount('bid', args.bid)),
      updateInventory: (args, { viewer }) => {
        const entry = { itemId: check.identifier('itemId', args.itemId), count: inventoryCount('count', args.count) };
        return this.#setCounts(viewer, args.gameId, [entry]);
      },
      pushInventory: ({ gameId, inventoryDelta }, { viewer }) => {
        if (inventoryDelta.length > check.limits.maxInventoryDeltas) {
          throw check.badInput(`inventoryDelta holds at most ${check.limits.maxInventoryDeltas} entries`);
        }
        const entries = inventoryDelta.map((delta) => ({
          itemId: check.identifier('itemId', delta.itemId),
          count: inventoryCount('itemCount', delta.itemCount),
        }));
        return this.#setCounts(viewer, gameId, entries);
      },
      setHighScore: ({ gameId, score }, { viewer }) => {
        check.wholeNumber('score', score, 0, 2 ** 31 - 1);
        return this.storage.transaction(async (tx) => {
          await raiseScore(tx, viewer.id, await this.#requireGame(tx, gameId), score, this.clock.now());
          return true;
        });
      },
    };
  }

  // The paging arguments of a list: page size, continuation token and the tokens' keeper.
  #page(args) {
    return { limit: check.pageSize(args.limit), nextToken: args.nextToken, pageTokens: this.pageTokens };
  }

  #setCounts(viewer, gameId, entries) {
    return this.storage.transaction(async (tx) => {
      await setCounts(tx, viewer.id, await this.#requireGame(tx, gameId), entries, this.clock.now());
      return true;
    });
  }
}

const inventoryCount = (name, value) => check.wholeNumber(name, value, 0, check.limits.maxCount);

// The sell form sends per-unit prices; the lot's prices are those times the quantity, to the hundredth.
function auctionInput(input) {
  const quantity = check.wholeNumber('quantity', input.quantity, 1, check.limits.maxQuantity);
  check.amount('bid', input.bid);
  check.amount('buyout', input.buyout);
  const lot = (name, perUnit) => check.amount(name, toCents(perUnit * quantity) / 100);
  const bidCents = lot('bid', input.bid);
  const buyoutCents = lot('buyout', input.buyout);
  if (bidCents > buyoutCents) throw check.badInput('bid must not exceed buyout');
  return {
    gameId: check.identifier('gameId', input.gameId),
    itemId: check.identifier('itemId', input.itemId),
    durationDays: check.wholeNumber('auctionDuration', input.auctionDuration, 1, check.limits.maxDurationDays),
    quantity,
    bidCents,
    buyoutCents,
  };
}
