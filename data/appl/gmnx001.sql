-- Selector items: the program items of the program groups, one "MNXITEM"
-- section a record, in the parameter store's layout.
CREATE TABLE "gmnx001" (
  "username"     VARCHAR(20)  NOT NULL,
  "verwend"      VARCHAR(20)  NOT NULL,
  "master"       VARCHAR(40)  NOT NULL,
  "lfdnr"        INTEGER      NOT NULL,
  "slave"        VARCHAR(40),
  "inival"       TEXT,
  "inityp"       VARCHAR(20),
  "Kommentar"    TEXT,
  "referenz"     VARCHAR(80),
  "port"         VARCHAR(10),
  "user_name"    VARCHAR(40),
  "datum_first"  VARCHAR(20),
  "datum_change" VARCHAR(20),
  PRIMARY KEY ("username", "verwend", "master", "lfdnr")
) WITHOUT ROWID;
