-- The settings row of a new database. WebAddr and WebAddrGet take the column default
-- (the built-in upload page address).
INSERT INTO Setup (ID, Type, Batters, Fielders, InningsPerGame, InningRecap, DisplayStats,
                   Heading1, Heading2, StatHead1, StatHead2, StatHead3, StatHead4, StatHead5,
                   TeamID, CurrentGameID,
                   DefenseVisible, BattingOrderVisible, PlayLogWinVisible, PitchingWinVisible, ScoreboardWinVisible,
                   Version, Build)
VALUES (1, 1, 0, 0, 9, 0, 1,
        '', '', 'User1', 'User2', 'User3', 'User4', 'User5',
        0, 0,
        -1, -1, -1, -1, -1,
        14.01, 4);
