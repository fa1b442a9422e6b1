-- System code table: fixed-column values under table code, argument and
-- running number.
CREATE TABLE "gtab000" (
  "tab"          VARCHAR(5)   NOT NULL,
  "tab_arg"      VARCHAR(40)  NOT NULL,
  "lfdnr"        INTEGER      NOT NULL,
  "funktion"     VARCHAR(255),
  "port"         VARCHAR(10),
  "user_name"    VARCHAR(40),
  "datum_first"  VARCHAR(20),
  "datum_change" VARCHAR(20),
  PRIMARY KEY ("tab", "tab_arg", "lfdnr")
) WITHOUT ROWID;
