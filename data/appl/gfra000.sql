-- Program groups of the selector: the groups of a client (first key field)
-- in key order.
CREATE TABLE "gfra000" (
  "mandant"      VARCHAR(40)  NOT NULL,
  "gruppe"       VARCHAR(20)  NOT NULL,
  "bezeichnung"  VARCHAR(60),
  "port"         VARCHAR(10),
  "user_name"    VARCHAR(40),
  "datum_first"  VARCHAR(20),
  "datum_change" VARCHAR(20),
  PRIMARY KEY ("mandant", "gruppe")
) WITHOUT ROWID;
