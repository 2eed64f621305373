-- MeetTheManagerEvents: the calendar's evening with the supporters. The event falls due at 21:00 and is handed the
-- meet-the-manager director and the date; it answers whether the evening can go ahead, else the calendar tries
-- again each minute until midnight. The supporters who come to the building start the evening itself.
function ScheduledMeetTheManagerEventHandler(manager, date)
    return manager ~= nil
end
