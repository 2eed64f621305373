-- Callbacks of the statistics tracker: scripts register them with TrackStat (key, function name). Each is called
-- with the tracker, the statistic's value before the change and the change.
function LogStatisticChange(tracker, value, delta)
  ZrWarning("Statistic changed from " .. value .. " by " .. delta)
  return true
end
