-- Calendar: one entry a row (yearly date, appointment, task, project entry),
-- filed by person number, kind, start, class and structure text. The start
-- is "mm.dd" for yearly dates, "yyyy.mm.dd hh:mm" for appointments and
-- "yyyy.mm.dd" for the other kinds, so the key orders the entries of one
-- kind by day; the text of an entry is rich text in TASK.
CREATE TABLE "stsk001" (
  "PNUMMER"          INTEGER      NOT NULL,
  "CALTYP"           VARCHAR(2)   NOT NULL,
  "DTEINGANG"        VARCHAR(16)  NOT NULL,
  "CALTYPCLASS"      VARCHAR(40)  NOT NULL,
  "CALSTRUCTURE"     VARCHAR(80)  NOT NULL,
  "DTBIS"            VARCHAR(10),
  "STATUS"           VARCHAR(10),
  "CALALTYPE"        VARCHAR(10),
  "CALALTAGVORHER"   VARCHAR(5),
  "CALALTIME"        VARCHAR(5),
  "CALJAHRSTARTJAHR" VARCHAR(4),
  "CALJAHRZEIGEN"    VARCHAR(1),
  "TASK"             FMTMEMO,
  "port"             VARCHAR(10),
  "user_name"        VARCHAR(40),
  "datum_first"      VARCHAR(20),
  "datum_change"     VARCHAR(20),
  PRIMARY KEY ("PNUMMER", "CALTYP", "DTEINGANG", "CALTYPCLASS", "CALSTRUCTURE")
) WITHOUT ROWID;
