-- Documentation: one text a document, filed by archive, shelf, compartment
-- and language, or found by its help number and language.
CREATE TABLE "gdoc000" (
  "archiv"       VARCHAR(20)  NOT NULL,
  "regal"        VARCHAR(20)  NOT NULL,
  "fach"         VARCHAR(20)  NOT NULL,
  "sprache"      VARCHAR(2)   NOT NULL,
  "HLPNR"        INTEGER,
  "DOCTEXT"      TEXT,
  "port"         VARCHAR(10),
  "user_name"    VARCHAR(40),
  "datum_first"  VARCHAR(20),
  "datum_change" VARCHAR(20),
  PRIMARY KEY ("archiv", "regal", "fach", "sprache")
) WITHOUT ROWID;

-- Reading by help number.
CREATE INDEX "gdoc000_ix1" ON "gdoc000" ("HLPNR", "sprache");
