// The wall clock the services run on, as an object so tests can hand in a clock they step themselves.
// `wall` says the clock's time is the wall clock's: work done inside the database may read the time
// there (after waiting for a lock, say) instead of a reading taken before it was sent.
export const systemClock = Object.freeze({ now: () => Date.now(), wall: true });

// A clock that moves only when told to: for tests of expiry and settlement.
export function manualClock(startMs = Date.UTC(2026, 0, 1)) {
  let nowMs = startMs;
  return {
    now: () => nowMs,
    advance: (ms) => {
      nowMs += ms;
      return nowMs;
    },
    set: (ms) => {
      nowMs = ms;
    },
  };
}
