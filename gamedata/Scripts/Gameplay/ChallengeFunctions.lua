-- The functions that script challenges name: each takes the statistics tracker and the challenge's value.

function HasScoredGoals(tracker, value)
  return tracker:GetStat("ZR_STAT_SCORED_GOALS") >= value
end

function ScoredGoals(tracker, value)
  return tracker:GetStat("ZR_STAT_SCORED_GOALS")
end
