-- The functions that achievement definitions name: each takes the statistics tracker and the definition's value.

function HasPlayedMatches(tracker, value)
  return tracker:GetStat("ZR_STAT_MATCHES_PLAYED") >= value
end

function MatchesPlayed(tracker, value)
  return tracker:GetStat("ZR_STAT_MATCHES_PLAYED")
end
