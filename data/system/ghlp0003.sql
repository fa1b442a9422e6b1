-- Value help: the default table of the value-help channel. Lookups define
-- that channel on the table their field help names; this table holds plain
-- value lists: the entries of a list, one a language.
CREATE TABLE "ghlp0003" (
  "hlp_list"     VARCHAR(20)  NOT NULL,
  "hlp_value"    VARCHAR(40)  NOT NULL,
  "hlp_lang"     VARCHAR(2)   NOT NULL,
  "hlp_text"     VARCHAR(255),
  "port"         VARCHAR(10),
  "user_name"    VARCHAR(40),
  "datum_first"  VARCHAR(20),
  "datum_change" VARCHAR(20),
  PRIMARY KEY ("hlp_list", "hlp_value", "hlp_lang")
) WITHOUT ROWID;
