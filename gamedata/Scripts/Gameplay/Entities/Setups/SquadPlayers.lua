-- The squad players' creation functions that their set-ups name: each is called with the set-up's label, its object
-- file, the player's row, the set-up manager and the task context, and hands the player factory the player's object file and
-- his dresses with their variables, so that his streams load on the workers and he is set up on the main thread.

local DRESSES = ZrPath('Character\\Player\\Common\\XML\\PlayerTrainingDressesModel.xml')
-- The dresses of a match player without a row: the plain kit footballer.
local MATCH_DRESSES = ZrPath('Character\\Player\\Common\\XML\\MatchDressesModel.xml')
-- The 3D match's footballer without a row (a line-up made without a database): no collection can dress him.
local MATCH_PLAIN = ZrPath('Character\\Player\\Common\\XML\\MatchPlainPlayer.xml')
-- Off the pitch he wears an outfit over his kit, the set his dressing word names.
local OUTFIT = ZrPath('Character\\Player\\Common\\XML\\PlayerOutfitModel.xml')
-- How many outside dress variants the dress pool deals out.
local OUTSIDE_VARIANTS = 4

local function PlayerTable(player)
  local t = ZrParameterTable()
  ZrEntityFactory!FillPlayerEntityParameterTable(t, 'ZrPlayerEntity', player)
  return t
end

local function TrainingTable(player, scrimmageVest)
  local t = ZrParameterTable()
  local d = ZrEntityFactory!PlayerCreationData()
  d:SetScrimmageVest(scrimmageVest)
  ZrEntityFactory!FillPlayerTrainingDressesParameters(t, player, d)
  return t
end

function CreatePlaygroundPlayer(setup, objectFile, player, setups, context)
  local outside = ZrParameterTable()
  -- Dressed for the day's weather: cold-weather clothes on a cold or wet day.
  ZrEntityFactory!FillPlayerNormalDressParamTable(outside, player, OUTSIDE_VARIANTS,
                                                  ZrEntityFactory!GetOutsideDressWeather(setups),
                                                  ZrEntityFactory!LOCATION_OUTDOOR,
                                                  ZrEntityFactory!DRESSING_FASHIONABLE)
  ZrPlayerFactory!SetupPlaygroundPlayerCreationTasks(setup, objectFile, PlayerTable(player), DRESSES,
                                                     TrainingTable(player, false), OUTFIT, outside, player, setups,
                                                     context)
end

-- On the pitch he wears the kit his side was given and the goalkeeper's as the line-up has him; his dresses off it
-- (for training, and the scrimmage vest on the bench) are his training dresses. A player without a row is the plain
-- footballer in the plain dresses.
function CreateMatchPlayer(setup, objectFile, player, setups, context)
  local t = PlayerTable(player)
  local file = objectFile
  local dresses = DRESSES
  if not ZrPlayerFactory!FillMatchPlayerParameters(t, setup, player, setups) then
    file = MATCH_PLAIN
    dresses = MATCH_DRESSES
  end
  ZrPlayerFactory!SetupMatchPlayerCreationTasks(setup, file, t, dresses,
                                                TrainingTable(player, false), TrainingTable(player, true), player,
                                                setups, context)
end
