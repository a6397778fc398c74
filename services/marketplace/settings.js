// Settings of the marketplace service (beside the common ones): house fee, lot duration unit, starting
// balance, leaderboard size, request limits, schema introspection, demo data and the settlement sweep.
export const marketplaceSettings = {
  feeRate: { env: 'SKYWARD_MARKETPLACE_FEE_RATE', type: 'number', default: 0.05 },
  auctionDurationUnitSeconds: { env: 'SKYWARD_AUCTION_DURATION_UNIT_SECONDS', type: 'integer', default: 86400 },
  starterBalance: { env: 'SKYWARD_MARKETPLACE_STARTER_BALANCE', type: 'number', default: 100 },
  leaderboardSize: { env: 'SKYWARD_LEADERBOARD_SIZE', type: 'integer', default: 100 },
  maxRequestBytes: { env: 'SKYWARD_MARKETPLACE_MAX_REQUEST_BYTES', type: 'integer', default: 65536 },
  maxQueryDepth: { env: 'SKYWARD_MARKETPLACE_MAX_QUERY_DEPTH', type: 'integer', default: 8 },
  maxQueryFields: { env: 'SKYWARD_MARKETPLACE_MAX_QUERY_FIELDS', type: 'integer', default: 300 },
  // Development: GraphiQL and code generators may read the schema (off in settings.production.json).
  introspection: { env: 'SKYWARD_MARKETPLACE_INTROSPECTION', type: 'boolean', default: true },
  demoData: { env: 'SKYWARD_MARKETPLACE_DEMO', type: 'boolean', default: true },
  settleIntervalSeconds: { env: 'SKYWARD_MARKETPLACE_SETTLE_SECONDS', type: 'integer', default: 5 },
  // PostgreSQL: bids, buyouts and new lots as one call of a server-side function each (false: as
  // transactions of the service's own statements, which keep the same rules).
  serverFunctions: { env: 'SKYWARD_MARKETPLACE_SERVER_FUNCTIONS', type: 'boolean', default: true },
};

export function checkMarketplaceSettings(settings) {
  if (!(settings.feeRate >= 0 && settings.feeRate < 1)) throw new Error('setting feeRate must be from 0 to below 1');
  if (settings.auctionDurationUnitSeconds < 1) throw new Error('setting auctionDurationUnitSeconds must be positive');
  if (!(settings.starterBalance >= 0)) throw new Error('setting starterBalance must not be negative');
  return settings;
}
