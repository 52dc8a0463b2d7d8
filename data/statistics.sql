-- Built-in statistic definitions (filled in with the full list).
INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, StatType, TotalType)
VALUES (16, 'Strikeouts-S', 'StatStrikeoutsS', 16, ' ', 0, 'K-S', 'Statistics', 1);
