// ZrTrainingDayPlan: the headless training plan of the ball drills that the training day's test and benchmark live.
#pragma once

// Shots and penalties at medium, the keepers' drill, possession, passing, the long run and the sprint: every drill of
// the grounds' pitches and track, the squad shared among them.
inline constexpr char ZR_TRAINING_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_SHOTS\" Level=\"EXERCISE_LEVEL_MEDIUM\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
    "Slot=\"3\"><Role Name=\"TakeShot\"/><Role Name=\"Goalkeeping\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_PENALTY_KICK\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
    "Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"6\"><Role Name=\"Taker\"/><Role Name=\"Goalkeeping\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_GOALKEEPING\" Level=\"EXERCISE_LEVEL_LIGHT\" "
    "Category=\"LOCATION_CATEGORY_GOALKEEPER_PITCH\" Slot=\"1\"><Role Name=\"Goalkeeping\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_ATTACK_AND_DEFENCE\" Level=\"EXERCISE_LEVEL_LIGHT\" "
    "Category=\"LOCATION_CATEGORY_SMALL_PITCH\" Slot=\"1\"><Role Name=\"Attack\"/><Role Name=\"Defend\"/>"
    "<Role Name=\"Goalkeeping\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
    "Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_RUN\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
    "Slot=\"0\"><Role Name=\"\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_SPRINT\" Level=\"EXERCISE_LEVEL_MEDIUM\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
    "Slot=\"1\"><Role Name=\"\"/></Exercise>"
"</HeadlessTrainingPlan>";

// The set pieces: free kicks and corners at medium on the two halves of the main pitch, the drills the grounds offer
// once their upgrades have made them available.
inline constexpr char ZR_TRAINING_SET_PIECES_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_FREE_KICK\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
    "Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"3\"><Role Name=\"Taker\"/><Role Name=\"Goalkeeping\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_CORNER_KICK\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
    "Category=\"LOCATION_CATEGORY_MAIN_PITCH\" Slot=\"6\"><Role Name=\"Taker\"/><Role Name=\"AttackCornerKick\"/>"
    "<Role Name=\"Defend\"/><Role Name=\"Goalkeeping\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// A punishment: the save shots in the keepers' goal, for the players the punishments director holds a violation for.
inline constexpr char ZR_TRAINING_PUNISHMENT_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING\" Level=\"EXERCISE_LEVEL_LIGHT\" "
    "Category=\"LOCATION_CATEGORY_GOALKEEPER_PITCH\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// The passing beside the save-shots punishment: the players to punish go to the punishment, the others pass.
inline constexpr char ZR_TRAINING_DRILL_AND_PUNISHMENT_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
    "Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING\" Level=\"EXERCISE_LEVEL_LIGHT\" "
    "Category=\"LOCATION_CATEGORY_GOALKEEPER_PITCH\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// The running chicken on the track, for the players the punishments director holds a violation for.
inline constexpr char ZR_TRAINING_CHICKEN_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN\" Level=\"EXERCISE_LEVEL_LIGHT\" "
    "Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" Slot=\"0\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// A machine of the gymnasium beside the passing on the main pitch.
inline constexpr char ZR_TRAINING_GYM_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_ABDOMINAL_MACHINE\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
    "Category=\"LOCATION_CATEGORY_GYMNASIUM\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
    "Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// The bench press at its gymnasium slot, alone.
inline constexpr char ZR_TRAINING_BENCH_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_BENCH_PRESS\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
    "Category=\"LOCATION_CATEGORY_GYMNASIUM\" Slot=\"2\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// The passing alone on the main pitch.
inline constexpr char ZR_TRAINING_PASSING_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
    "Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";

// A tactics lesson at the lockers room's one slot beside the long run and the sprint on the track, which take most of
// the squad.
inline constexpr char ZR_TRAINING_TACTICS_DAY_PLAN[] =
    "<HeadlessTrainingPlan>"
    "<Exercise Type=\"EXERCISE_TYPE_RUN\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
    "Slot=\"0\"><Role Name=\"\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_SPRINT\" Level=\"EXERCISE_LEVEL_MEDIUM\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
    "Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "<Exercise Type=\"EXERCISE_TYPE_TACTICS_TEAMWORK\" Level=\"EXERCISE_LEVEL_LIGHT\" "
    "Category=\"LOCATION_CATEGORY_LOCKER_ROOM\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
    "</HeadlessTrainingPlan>";
