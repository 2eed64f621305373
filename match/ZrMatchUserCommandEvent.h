// ZrMatchUserCommandEvent: the event a match player's decisions post when he takes up a user command; its twin for
// dropping one is the events manager's QueueObjectEvent. The match commands interface follows both.
#pragma once

class ZrRttiVirtualObject;

// Posts "ZR_GAME_MATCH_USER_COMMAND_ON" at the highest priority with a handle on the player, so it is delivered
// before every other event of its dispatch; once shutdown has begun only the queue's warning is logged.
void QueueUserCommandOnEvent(ZrRttiVirtualObject* object);
