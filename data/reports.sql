-- Report layouts of a new database, so that a fresh installation can print a box score, season
-- statistics and a team report. Columns name statistics by key (statistics.sql); BB is walks and
-- intentional walks (102 for batters, 103 for pitchers).

INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)
    VALUES (1, 'Boxscore Batting', 'Boxscore', 'Arial', 12, 0.45, 1, 55, 'Boxscore', '');
INSERT INTO Columns (ReportID, "Column", col_statisticid, Caption, decpositions) VALUES
    (1, 1, 1, 'AB', 0), (1, 2, 3, 'R', 0), (1, 3, 4, 'H', 0), (1, 4, 10, 'RBI', 0), (1, 5, 102, 'BB', 0),
    (1, 6, 85, 'K', 0), (1, 7, 18, 'SB', 0), (1, 8, 26, 'LOB', 0), (1, 9, 27, 'AVG', 3);

INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)
    VALUES (2, 'Boxscore Pitching', 'Boxscore', 'Arial', 12, 0.45, 1, 55, 'Boxscore', '');
INSERT INTO Columns (ReportID, "Column", col_statisticid, Caption, decpositions) VALUES
    (2, 1, 56, 'IP', 1), (2, 2, 57, 'H', 0), (2, 3, 58, 'R', 0), (2, 4, 59, 'ER', 0), (2, 5, 103, 'BB', 0),
    (2, 6, 63, 'SO', 0), (2, 7, 68, 'BF', 0), (2, 8, 71, 'NP', 0);

INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)
    VALUES (3, 'Season Batting', 'Statistics', 'Arial', 12, 0.4, 1, 55, 'Season Batting Statistics', '');
INSERT INTO Columns (ReportID, "Column", col_statisticid, Caption, decpositions) VALUES
    (3, 1, 1, 'AB', 0), (3, 2, 3, 'R', 0), (3, 3, 4, 'H', 0), (3, 4, 6, '2B', 0), (3, 5, 7, '3B', 0),
    (3, 6, 8, 'HR', 0), (3, 7, 10, 'RBI', 0), (3, 8, 102, 'BB', 0), (3, 9, 85, 'K', 0), (3, 10, 18, 'SB', 0),
    (3, 11, 27, 'AVG', 3), (3, 12, 29, 'OBP', 3), (3, 13, 28, 'SLG', 3);

INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)
    VALUES (4, 'Season Pitching', 'Statistics', 'Arial', 12, 0.45, 1, 55, 'Season Pitching Statistics', '');
INSERT INTO Columns (ReportID, "Column", col_statisticid, Caption, decpositions) VALUES
    (4, 1, 50, 'G', 0), (4, 2, 51, 'W', 0), (4, 3, 52, 'L', 0), (4, 4, 53, 'SV', 0), (4, 5, 56, 'IP', 1),
    (4, 6, 57, 'H', 0), (4, 7, 58, 'R', 0), (4, 8, 59, 'ER', 0), (4, 9, 103, 'BB', 0), (4, 10, 63, 'SO', 0),
    (4, 11, 74, 'ERA', 2);

INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)
    VALUES (5, 'Season Batting Wide', 'Statistics', 'Arial', 12, 0.4, 2, 35, 'Season Batting Statistics', '');
INSERT INTO Columns (ReportID, "Column", col_statisticid, Caption, decpositions) VALUES
    (5, 1, 2, 'PA', 0), (5, 2, 1, 'AB', 0), (5, 3, 3, 'R', 0), (5, 4, 4, 'H', 0), (5, 5, 5, '1B', 0),
    (5, 6, 6, '2B', 0), (5, 7, 7, '3B', 0), (5, 8, 8, 'HR', 0), (5, 9, 10, 'RBI', 0), (5, 10, 102, 'BB', 0),
    (5, 11, 13, 'HBP', 0), (5, 12, 85, 'K', 0), (5, 13, 18, 'SB', 0), (5, 14, 20, 'CS', 0), (5, 15, 21, 'SF', 0),
    (5, 16, 22, 'SH', 0), (5, 17, 27, 'AVG', 3), (5, 18, 29, 'OBP', 3), (5, 19, 28, 'SLG', 3);

INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, Orientation, LPP, Header1, Header2)
    VALUES (6, 'Team Roster', 'Team', 'Arial', 12, 0.75, 1, 55, 'Team Roster', '');
INSERT INTO Columns (ReportID, "Column", col_statisticid, Caption, decpositions) VALUES
    (6, 1, 90, 'Bats', 0), (6, 2, 91, 'Throws', 0), (6, 3, 86, 'Pos', 0), (6, 4, 93, 'Age', 0);
