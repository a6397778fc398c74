// Settings of the ad-network stand-in: the ad units and placements it fills, what each fill shows and
// how long it runs, how long a view ticket stays good, and the initial behaviour of units (fill, no
// fill, slow fill, error) so every failure path of the game can be seen without the admin call.
export const adNetworkSettings = {
  // Comma-separated unit ids and placement names that get fills; any other unit is a load error.
  adUnits: {
    env: 'SKYWARD_ADS_UNITS',
    default: [
      'ca-app-pub-3940256099942544/6300978111',
      'ca-app-pub-3940256099942544/1033173712',
      'ca-app-pub-7315904362218845/4720591836',
      'Banner_Android',
      'Interstitial_Android',
      'Rewarded_Android',
    ].join(','),
  },
  // JSON object: unit -> "fill" | "nofill" | "error" | "slow".
  adUnitModes: { env: 'SKYWARD_ADS_UNIT_MODES', default: '{}' },
  adSlowFillMs: { env: 'SKYWARD_ADS_SLOW_FILL_MS', type: 'integer', default: 3000 },
  adRewardedSeconds: { env: 'SKYWARD_ADS_REWARDED_SECONDS', type: 'number', default: 5 },
  adInterstitialSeconds: { env: 'SKYWARD_ADS_INTERSTITIAL_SECONDS', type: 'number', default: 3 },
  adViewTicketSeconds: { env: 'SKYWARD_ADS_VIEW_TICKET_SECONDS', type: 'integer', default: 600 },
};

export const unitModes = ['fill', 'nofill', 'error', 'slow'];

// Turns the raw settings into { units: Set, modes: Map, ... }; throws with the setting's name.
export function checkAdNetworkSettings(settings) {
  const units = new Set(
    settings.adUnits
      .split(',')
      .map((unit) => unit.trim())
      .filter(Boolean),
  );
  let modes;
  try {
    modes = JSON.parse(settings.adUnitModes);
  } catch (error) {
    throw new Error(`setting adUnitModes is not valid JSON: ${error.message}`);
  }
  if (modes === null || typeof modes !== 'object' || Array.isArray(modes)) {
    throw new Error('setting adUnitModes must hold a JSON object');
  }
  for (const [unit, mode] of Object.entries(modes)) {
    if (!unitModes.includes(mode)) throw new Error(`setting adUnitModes: unit ${unit} has unknown mode ${mode}`);
  }
  if (!(settings.adRewardedSeconds > 0 && settings.adInterstitialSeconds > 0)) {
    throw new Error('settings adRewardedSeconds and adInterstitialSeconds must be positive');
  }
  if (settings.adSlowFillMs < 0 || settings.adViewTicketSeconds < 1) {
    throw new Error('settings adSlowFillMs and adViewTicketSeconds must not be negative or zero');
  }
  return { ...settings, units, modes: new Map(Object.entries(modes)) };
}
