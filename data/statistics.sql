-- Built-in statistic definitions of a new database.
--
-- Rows with StatType 'Statistics' show the Stats/StatsYTD column named in CompCode, or compute their
-- Formula when CompCode is empty; rows with StatType 'Team' show a column of the team report's player
-- query. OrderNo orders the lists (user formulas get 900). Keys are written out because report layouts
-- and stored formulas refer to statistics by key, and the program itself relies on 16, 17, 85, 100 and
-- 101; rows added later take keys above the largest one here. User names hold no digits, so the
-- formula editor can refer to them (User1 to User5 are renamed in the setup dialog).

-- Batting.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (1, 'At Bats', 'StatAtBats', 20, ' ', 0, 'AB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (2, 'Plate Appearances', 'StatPlateApp', 21, ' ', 0, 'PA', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (3, 'Runs', 'StatRuns', 22, ' ', 0, 'R', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (4, 'Hits', 'StatHits', 23, ' ', 0, 'H', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (5, 'Singles', 'StatSingles', 24, ' ', 0, '1B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (6, 'Doubles', 'StatDoubles', 25, ' ', 0, '2B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (7, 'Triples', 'StatTriples', 26, ' ', 0, '3B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (8, 'Home Runs', 'StatHRs', 27, ' ', 0, 'HR', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (9, 'Grand Slams', 'StatGrandSlams', 28, ' ', 0, 'GS', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (10, 'RBIs', 'StatRBIs', 29, ' ', 0, 'RBI', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (11, 'Walks', 'StatWalks', 30, ' ', 0, 'BB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (12, 'Intentional Walks', 'StatIntentionalWalks', 31, ' ', 0, 'IBB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (13, 'Hit by Pitch', 'StatHitByPitch', 32, ' ', 0, 'HBP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (14, 'Interference', 'StatInterference', 33, ' ', 0, 'CI', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (85, 'Strikeouts', '', 34, '[16] + [17] + [100] + [101]', 0, 'K', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (16, 'Strikeouts-S', 'StatStrikeoutsS', 35, ' ', 0, 'K-S', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (17, 'Strikeouts-L', 'StatStrikeoutsL', 36, ' ', 0, 'K-L', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (18, 'Stolen Bases', 'StatSteals', 37, ' ', 0, 'SB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (19, 'Steal Attempts', 'StatStealsAttempted', 38, ' ', 0, 'SBA', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (20, 'Caught Stealing', 'StatStealOuts', 39, ' ', 0, 'CS', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (21, 'Sacrifice Flies', 'StatSacFlies', 40, ' ', 0, 'SF', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (22, 'Sacrifice Bunts', 'StatSacBunts', 41, ' ', 0, 'SH', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (15, 'Reached Base', 'StatReachBase', 42, ' ', 0, 'ROB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (26, 'Left on Base', 'StatLeftOnBase', 43, ' ', 0, 'LOB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (27, 'Batting Average', 'StatBatAvg', 44, ' ', 3, 'AVG', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (28, 'Slugging Pct', 'StatSluggingPct', 45, ' ', 3, 'SLG', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (29, 'On Base Pct', 'StatOnBasePct', 46, ' ', 3, 'OBP', 'Statistics', 1);

-- Where the batter hit the ball (fielding positions 1 to 10).
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (30, 'Hit to Pitcher', 'StatHitTo1', 50, ' ', 0, 'H-P', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (31, 'Hit to Catcher', 'StatHitTo2', 51, ' ', 0, 'H-C', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (32, 'Hit to First', 'StatHitTo3', 52, ' ', 0, 'H-1B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (33, 'Hit to Second', 'StatHitTo4', 53, ' ', 0, 'H-2B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (34, 'Hit to Third', 'StatHitTo5', 54, ' ', 0, 'H-3B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (35, 'Hit to Short', 'StatHitTo6', 55, ' ', 0, 'H-SS', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (36, 'Hit to Left', 'StatHitTo7', 56, ' ', 0, 'H-LF', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (37, 'Hit to Center', 'StatHitTo8', 57, ' ', 0, 'H-CF', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (38, 'Hit to Right', 'StatHitTo9', 58, ' ', 0, 'H-RF', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (39, 'Hit to Extra', 'StatHitTo10', 59, ' ', 0, 'H-EF', 'Statistics', 1);

-- Fielding.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (40, 'Putouts', 'DefPutouts', 60, ' ', 0, 'PO', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (41, 'Assists', 'DefAssists', 61, ' ', 0, 'A', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (42, 'Errors', 'DefErrors', 62, ' ', 0, 'E', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (44, 'DoublePlay', 'defdoubleplays', 63, ' ', 0, 'DP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (45, 'TriplePlay', 'deftripleplays', 64, ' ', 0, 'TP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (43, 'Passed Balls', 'DefPassedBalls', 65, ' ', 0, 'PB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (46, 'Fielding Avg', 'DefFieldingAvg', 66, ' ', 3, 'FPCT', 'Statistics', 1);

-- Pitching.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (50, 'Games Pitched', 'PitchGamesPitched', 70, ' ', 0, 'G', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (51, 'Wins', 'PitchWins', 71, ' ', 0, 'W', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (52, 'Losses', 'PitchLosses', 72, ' ', 0, 'L', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (53, 'Saves', 'PitchSaves', 73, ' ', 0, 'SV', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (54, 'Complete Games', 'PitchFullGames', 74, ' ', 0, 'CG', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (55, 'Outs Pitched', 'PitchOuts', 75, ' ', 0, 'OUTS', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (56, 'Innings Pitched', 'PitchInnings', 76, ' ', 1, 'IP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (57, 'Hits Allowed', 'PitchHits', 77, ' ', 0, 'H', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (58, 'Runs Allowed', 'PitchRuns', 78, ' ', 0, 'R', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (59, 'Earned Runs', 'PitchEarnedRuns', 79, ' ', 0, 'ER', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (60, 'Home Runs Allowed', 'PitchHRs', 80, ' ', 0, 'HR', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (61, 'Walks Allowed', 'PitchWalks', 81, ' ', 0, 'BB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (62, 'Intent Walks Allowed', 'PitchIntentionalWalks', 82, ' ', 0, 'IBB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (63, 'Pitching Strikeouts', 'PitchStrikeouts', 83, ' ', 0, 'SO', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (64, 'Hit Batters', 'PitchHitBatters', 84, ' ', 0, 'HB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (65, 'Wild Pitches', 'PitchWildPitches', 85, ' ', 0, 'WP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (66, 'Balks', 'PitchBalks', 86, ' ', 0, 'BK', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (67, 'Opponent At Bats', 'PitchBattersAtBat', 87, ' ', 0, 'AB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (68, 'Batters Faced', 'PitchBattersFaced', 88, ' ', 0, 'BF', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (69, 'Sac Flies Allowed', 'PitchSacFlies', 89, ' ', 0, 'SF', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (70, 'Sac Bunts Allowed', 'PitchSacBunts', 90, ' ', 0, 'SH', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (71, 'Pitches Thrown', 'PitchPitches', 91, ' ', 0, 'NP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (72, 'Balls Thrown', 'PitchBalls', 92, ' ', 0, 'B', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (73, 'Strikes Thrown', 'PitchStrikes', 93, ' ', 0, 'S', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (74, 'ERA', 'PitchEarnedRunAvg', 94, ' ', 2, 'ERA', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (75, 'Win Loss Pct', 'PitchWinLossPct', 95, ' ', 3, 'WPCT', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (76, 'Opp Batting Avg', 'PitchBatAvg', 96, ' ', 3, 'OAVG', 'Statistics', 1);

-- Well-hit balls and clutch situations.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (23, 'Well Hit Balls', 'StatWellHitBalls', 122, ' ', 0, 'WHB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (24, 'Clutch Hits', 'StatClutchHits', 123, ' ', 0, 'CH', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (25, 'Clutch Opportunities', 'StatClutchOps', 124, ' ', 0, 'COP', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (100, 'Strikeouts-CS', 'statstrikeoutsCS', 125, ' ', 0, 'K-CS', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (101, 'Strikeouts-CL', 'statstrikeoutsCL', 126, ' ', 0, 'K-CL', 'Statistics', 1);

-- Walks with intentional walks, the BB of the shipped layouts: walks counted apart from intentional
-- ones leave a BB that disagrees with the on-base percentage. 11 and 61 keep showing the plain walks
-- that stored formulas and layouts refer to.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (102, 'Walks Total', '', 127, '[11] + [12]', 0, 'BB', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (103, 'Walks Allowed Total', '', 128, '[61] + [62]', 0, 'BB', 'Statistics', 1);

-- User statistics, entered by hand; the setup dialog renames them after the headings StatHead1 to StatHead5.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (80, 'User1', 'statuser1', 130, ' ', 0, 'U1', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (81, 'User2', 'statuser2', 131, ' ', 0, 'U2', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (82, 'User3', 'statuser3', 132, ' ', 0, 'U3', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (83, 'User4', 'statuser4', 133, ' ', 0, 'U4', 'Statistics', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (84, 'User5', 'statuser5', 134, ' ', 0, 'U5', 'Statistics', 1);

-- Player columns offered to team reports.
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (88, 'First Name', 'FirstName', 5, ' ', 0, 'First', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (89, 'Last Name', 'Name', 6, ' ', 0, 'Last', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (90, 'Bats', 'Bats', 7, ' ', 0, 'Bats', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (91, 'Throws', 'Throws', 8, ' ', 0, 'Throws', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (92, 'Gender', 'Sex', 9, ' ', 0, 'Sex', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (93, 'Age', 'Age', 10, ' ', 0, 'Age', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (94, 'Grade', 'Grade', 11, ' ', 0, 'Grade', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (95, 'Description', 'Desc', 12, ' ', 0, 'Desc', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (86, 'Position2', 'Position', 13, ' ', 0, 'Pos', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, DefaultCaption, StatType)
    VALUES (87, 'Comment', 'Comments', 14, 'Commnt', 'Team');
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (96, 'Batting Order', 'Ord', 15, ' ', 0, 'BatOrd', 'Team', 1);
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
    VALUES (97, 'Lineup Position', 'Pos', 16, ' ', 0, 'FldPos', 'Team', 1);
