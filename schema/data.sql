/*
  Data database of one company: products, categories, units, stock
  movements, the open sale, the cash book, the label queue and the settings
  row. vantiro-setup runs this script once into Bos_Data/DATA.FDB, the
  template that every new company's data database is copied from.

  Run against a new, empty database whose default character set is WIN1254
  (vantiro-setup creates it so), in SQL dialect 3. Text columns name no
  character set and therefore take WIN1254, the only character set for which
  the PXW_TURK collation exists; product lists sort with
  "order by stok_adi collate pxw_turk". The columns keep WIN1254's binary
  default collation on purpose: searches compare upper(column) with a text
  whose ASCII letters only were upper-cased, and PXW_TURK's upper() would
  turn 'i' into 'İ' and miss them.

  Every column except ID accepts nulls: the program posts new rows with a few
  columns and fills in the rest by an update. There are no foreign keys: a
  product must stay deletable while it stands in the open sale or in the
  label queue.

  TMP_SATIS.KASA_NO is the till a line was scanned at (Db_Ayar.ini [KASA]
  Kasa No), so that tills sharing the database keep their open sales apart;
  null counts as till 1 (lines from before tills were told apart).

  Numbers are exact: money and prices NUMERIC(18,6), quantities
  NUMERIC(18,4), the VAT rate NUMERIC(18,4).

  Text lengths: barcode and document numbers 50, product name 250, names of
  users stamped into rows 100 (as KULLANICI.ADI_SOYADI), units 50 (as
  BIRIM.BIRIM, because STOK.BIRIM holds the unit's name).

  Derived values, kept by the BEFORE INSERT OR UPDATE triggers below, which
  override whatever the statement supplied for them:
  - TUTAR = MIKTAR x FIYAT, with an empty MIKTAR or FIYAT counted as 0, so a
    half-entered row has the amount 0 and never a null that a sum would skip.
    The exact product has 10 decimals; storing it at 6 rounds half away
    from zero (0.0000005 -> 0.000001, -0.0000005 -> -0.000001), which is how
    Firebird assigns an exact number to a column of smaller scale. The price
    is split into its whole and fractional part before multiplying, because
    the plain product at scale 10 overflows above 922,337,203; the split
    keeps the exact result for any amount the column can hold.
  - TMP_SATIS.ISLEM_YERI is always 2 (quick sale).
  - STOK_HAREKET.ID comes from GEN_STOK_HAREKET_ID when an insert gives none
    (the copy of the open sale), the generator the program draws from too.
  - STOK_HAREKET.GIRIS / CIKIS / GIRIS_TUTAR / CIKIS_TUTAR follow GIRIS_CIKIS
    (1 in, 2 out); the side that does not apply is 0. A row whose direction
    is still empty or unknown has 0 on both sides, so it moves no stock.
  - STOK_HAREKET.ISLEM_YERI and KASA_HAREKET.ISLEM_YERI become 1 (manual
    entry, cash book entry) when a statement leaves them empty; a given
    value (2 for a quick sale) is kept.
*/

CREATE SEQUENCE GEN_STOK_ID;
CREATE SEQUENCE GEN_KATEGORI_ID;
CREATE SEQUENCE GEN_BIRIM_ID;
CREATE SEQUENCE GEN_STOK_HAREKET_ID;
CREATE SEQUENCE GEN_TMP_SATIS_ID;
CREATE SEQUENCE GEN_KASA_HAREKET_ID;
CREATE SEQUENCE GEN_BARKOD_ID;
CREATE SEQUENCE GEN_TANIMLAR_ID;
CREATE SEQUENCE GEN_CEKMECE_ACILIS_ID;

-- MINIMUM is quoted because the program's statements quote it.
CREATE TABLE STOK (
  ID              INTEGER NOT NULL,
  STOK_ADI        VARCHAR(250),
  BARKOD          VARCHAR(50),
  BIRIM           VARCHAR(50),
  ALIS_FIYAT      NUMERIC(18,6),
  SATIS_FIYAT     NUMERIC(18,6),
  KDV             NUMERIC(18,4),
  KATEGORI_ID     INTEGER,
  "MINIMUM"       NUMERIC(18,4),
  MAKSIMUM        NUMERIC(18,4),
  CONSTRAINT PK_STOK PRIMARY KEY (ID)
);

CREATE TABLE KATEGORI (
  ID              INTEGER NOT NULL,
  KATEGORI        VARCHAR(100),
  CONSTRAINT PK_KATEGORI PRIMARY KEY (ID)
);

CREATE TABLE BIRIM (
  ID              INTEGER NOT NULL,
  BIRIM           VARCHAR(50),
  CONSTRAINT PK_BIRIM PRIMARY KEY (ID)
);

CREATE TABLE STOK_HAREKET (
  ID              INTEGER NOT NULL,
  STOK_ID         INTEGER,
  MIKTAR          NUMERIC(18,4),
  GIRIS_CIKIS     SMALLINT,
  TARIH           DATE,
  SAAT            TIME,
  GIRIS           NUMERIC(18,4),
  CIKIS           NUMERIC(18,4),
  FIYAT           NUMERIC(18,6),
  TUTAR           NUMERIC(18,6),
  GIRIS_TUTAR     NUMERIC(18,6),
  CIKIS_TUTAR     NUMERIC(18,6),
  EVRAK_NO        VARCHAR(50),
  ISLEM_YERI      SMALLINT,
  KULLANICI       VARCHAR(100),
  CONSTRAINT PK_STOK_HAREKET PRIMARY KEY (ID)
);

CREATE TABLE TMP_SATIS (
  ID              INTEGER NOT NULL,
  STOK_ID         INTEGER,
  TARIH           DATE,
  SAAT            TIME,
  MIKTAR          NUMERIC(18,4),
  TUTAR           NUMERIC(18,6),
  FIYAT           NUMERIC(18,6),
  EVRAK_NO        VARCHAR(50),
  GIRIS_CIKIS     SMALLINT,
  ISLEM_YERI      SMALLINT,
  KULLANICI       VARCHAR(100),
  KASA_NO         INTEGER,
  CONSTRAINT PK_TMP_SATIS PRIMARY KEY (ID)
);

CREATE TABLE KASA_HAREKET (
  ID              INTEGER NOT NULL,
  TARIH           DATE,
  EVRAK_NO        VARCHAR(50),
  ISLEM_YERI      SMALLINT,
  GELIR           NUMERIC(18,6),
  GIDER           NUMERIC(18,6),
  ACIKLAMA        BLOB SUB_TYPE TEXT,
  GELIR_GIDER     SMALLINT,
  GIRIS_USER      VARCHAR(100),
  GIRIS_TARIH     TIMESTAMP,
  GUNCELEME_USER  VARCHAR(100),
  GUNCELLEME_TARIH TIMESTAMP,
  NOTLAR          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_KASA_HAREKET PRIMARY KEY (ID)
);

CREATE TABLE BARKOD (
  ID              INTEGER NOT NULL,
  STOK_KART_ID    INTEGER,
  BASIM_ADEDI     INTEGER,
  OZELALAN1       VARCHAR(250),
  OZELALAN2       VARCHAR(250),
  OZELALAN3       VARCHAR(250),
  CONSTRAINT PK_BARKOD PRIMARY KEY (ID)
);

CREATE TABLE TANIMLAR (
  ID              INTEGER NOT NULL,
  PARA_ONDALIK    INTEGER,
  MIKTAR_ONDALIK  INTEGER,
  FIS_NO          VARCHAR(50),
  CONSTRAINT PK_TANIMLAR PRIMARY KEY (ID)
);

-- Every opening of a till's cash drawer: the till, who opened it and when,
-- and the receipt number of the sale that opened it (null for an opening
-- without a sale, from the ribbon's "Çekmeceyi Aç"). A till's shift takes
-- in the openings of its till and time.
CREATE TABLE CEKMECE_ACILIS (
  ID              INTEGER NOT NULL,
  KASA_NO         INTEGER,
  KULLANICI       VARCHAR(100),
  TARIH           TIMESTAMP,
  EVRAK_NO        VARCHAR(50),
  CONSTRAINT PK_CEKMECE_ACILIS PRIMARY KEY (ID)
);

-- What the till and the lists look up often: the scanned barcode, a
-- product's movements, periods of movements and cash lines, the label
-- queue's product.
CREATE INDEX IX_STOK_BARKOD ON STOK (BARKOD);
CREATE INDEX IX_STOK_HAREKET_STOK_ID ON STOK_HAREKET (STOK_ID);
CREATE INDEX IX_STOK_HAREKET_TARIH ON STOK_HAREKET (TARIH);
CREATE INDEX IX_KASA_HAREKET_TARIH ON KASA_HAREKET (TARIH);
CREATE INDEX IX_BARKOD_STOK_KART_ID ON BARKOD (STOK_KART_ID);
-- The product lists sort by barcode or name in Turkish collation: these let
-- the first screen of a sorted list come from the index instead of a sort of
-- the whole table. Shops made before they existed get them at login.
CREATE INDEX IX_STOK_BARKOD_TR ON STOK COMPUTED BY (BARKOD COLLATE PXW_TURK);
CREATE INDEX IX_STOK_ADI_TR ON STOK COMPUTED BY (STOK_ADI COLLATE PXW_TURK);
CREATE INDEX IX_STOK_KATEGORI_ID ON STOK (KATEGORI_ID);
-- The on-hand list reads products in name order and sums each one's
-- movements (within a period) by product key and date.
CREATE INDEX IX_STOK_STOK_ADI ON STOK (STOK_ADI);
CREATE INDEX IX_STOK_HAREKET_STOK_TARIH ON STOK_HAREKET (STOK_ID, TARIH);
-- The movement list finds a product by a part of its barcode: the part is
-- the whole barcode (upper-cased or as stored) or the barcode is longer.
CREATE INDEX IX_STOK_BARKOD_UPPER ON STOK COMPUTED BY (UPPER(BARKOD));
CREATE INDEX IX_STOK_BARKOD_LEN ON STOK COMPUTED BY (CHAR_LENGTH(BARKOD));
-- A till's drawer openings of a period.
CREATE INDEX IX_CEKMECE_ACILIS_KASA_TARIH ON CEKMECE_ACILIS (KASA_NO, TARIH);

SET TERM ^ ;

CREATE TRIGGER TMP_SATIS_BIU FOR TMP_SATIS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
  DECLARE VARIABLE MIKTAR NUMERIC(18,4);
  DECLARE VARIABLE FIYAT NUMERIC(18,6);
  DECLARE VARIABLE FIYAT_TAM BIGINT;
BEGIN
  MIKTAR = COALESCE(NEW.MIKTAR, 0);
  FIYAT = COALESCE(NEW.FIYAT, 0);
  FIYAT_TAM = TRUNC(FIYAT);
  NEW.TUTAR = MIKTAR * FIYAT_TAM + CAST(MIKTAR * (FIYAT - FIYAT_TAM) AS NUMERIC(18,6));
  NEW.ISLEM_YERI = 2;
END^

CREATE TRIGGER STOK_HAREKET_BIU FOR STOK_HAREKET
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
  DECLARE VARIABLE MIKTAR NUMERIC(18,4);
  DECLARE VARIABLE FIYAT NUMERIC(18,6);
  DECLARE VARIABLE FIYAT_TAM BIGINT;
BEGIN
  IF (INSERTING AND NEW.ID IS NULL) THEN
    NEW.ID = NEXT VALUE FOR GEN_STOK_HAREKET_ID;
  IF (NEW.ISLEM_YERI IS NULL) THEN
    NEW.ISLEM_YERI = 1;

  MIKTAR = COALESCE(NEW.MIKTAR, 0);
  FIYAT = COALESCE(NEW.FIYAT, 0);
  FIYAT_TAM = TRUNC(FIYAT);
  NEW.TUTAR = MIKTAR * FIYAT_TAM + CAST(MIKTAR * (FIYAT - FIYAT_TAM) AS NUMERIC(18,6));

  IF (NEW.GIRIS_CIKIS = 1) THEN
  BEGIN
    NEW.GIRIS = MIKTAR;
    NEW.CIKIS = 0;
    NEW.GIRIS_TUTAR = NEW.TUTAR;
    NEW.CIKIS_TUTAR = 0;
  END
  ELSE IF (NEW.GIRIS_CIKIS = 2) THEN
  BEGIN
    NEW.GIRIS = 0;
    NEW.CIKIS = MIKTAR;
    NEW.GIRIS_TUTAR = 0;
    NEW.CIKIS_TUTAR = NEW.TUTAR;
  END
  ELSE
  BEGIN
    NEW.GIRIS = 0;
    NEW.CIKIS = 0;
    NEW.GIRIS_TUTAR = 0;
    NEW.CIKIS_TUTAR = 0;
  END
END^

CREATE TRIGGER KASA_HAREKET_BIU FOR KASA_HAREKET
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.ISLEM_YERI IS NULL) THEN
    NEW.ISLEM_YERI = 1;
END^

/*
  The cash book's movements with a running balance (income minus expense,
  empty amounts as 0), from the first line of the books on. Lines come in
  date order, lines of one day in the order they were entered (ID); lines
  without a date come first. Callers filter by date on the output, which
  leaves the balance of each line as it was computed over the whole book.
*/
CREATE PROCEDURE SP_KASA_HAREKET
RETURNS (
  ID               TYPE OF COLUMN KASA_HAREKET.ID,
  TARIH            TYPE OF COLUMN KASA_HAREKET.TARIH,
  EVRAK_NO         TYPE OF COLUMN KASA_HAREKET.EVRAK_NO,
  ISLEM_YERI       TYPE OF COLUMN KASA_HAREKET.ISLEM_YERI,
  ACIKLAMA         TYPE OF COLUMN KASA_HAREKET.ACIKLAMA,
  GELIR            TYPE OF COLUMN KASA_HAREKET.GELIR,
  GIDER            TYPE OF COLUMN KASA_HAREKET.GIDER,
  GELIR_GIDER      TYPE OF COLUMN KASA_HAREKET.GELIR_GIDER,
  BAKIYE           NUMERIC(18,6),
  GIRIS_USER       TYPE OF COLUMN KASA_HAREKET.GIRIS_USER,
  GIRIS_TARIH      TYPE OF COLUMN KASA_HAREKET.GIRIS_TARIH,
  GUNCELEME_USER   TYPE OF COLUMN KASA_HAREKET.GUNCELEME_USER,
  GUNCELLEME_TARIH TYPE OF COLUMN KASA_HAREKET.GUNCELLEME_TARIH,
  NOTLAR           TYPE OF COLUMN KASA_HAREKET.NOTLAR
)
AS
BEGIN
  BAKIYE = 0;
  FOR SELECT ID, TARIH, EVRAK_NO, ISLEM_YERI, ACIKLAMA, GELIR, GIDER, GELIR_GIDER,
             GIRIS_USER, GIRIS_TARIH, GUNCELEME_USER, GUNCELLEME_TARIH, NOTLAR
        FROM KASA_HAREKET
       ORDER BY TARIH, ID
        INTO :ID, :TARIH, :EVRAK_NO, :ISLEM_YERI, :ACIKLAMA, :GELIR, :GIDER, :GELIR_GIDER,
             :GIRIS_USER, :GIRIS_TARIH, :GUNCELEME_USER, :GUNCELLEME_TARIH, :NOTLAR
  DO
  BEGIN
    BAKIYE = BAKIYE + COALESCE(GELIR, 0) - COALESCE(GIDER, 0);
    SUSPEND;
  END
END^

/*
  The cash book from ILK_TARIH to SON_TARIH (both included) with the balance
  carried over: the first row is an opening line dated ILK_TARIH, described
  'DEVİR', with no document number, 0 income and expense, no GELIR_GIDER (so
  that "where gelir_gider=1" or "=2" leaves it out) and as BAKIYE everything
  booked before ILK_TARIH, lines without a date included. The period's lines
  follow as in SP_KASA_HAREKET, their balances running on from the opening
  balance, so each line shows the same balance in both procedures. An empty
  bound yields the opening line alone.
*/
CREATE PROCEDURE SP_KASA_HAREKET1 (
  ILK_TARIH DATE,
  SON_TARIH DATE
)
RETURNS (
  ID               TYPE OF COLUMN KASA_HAREKET.ID,
  TARIH            TYPE OF COLUMN KASA_HAREKET.TARIH,
  EVRAK_NO         TYPE OF COLUMN KASA_HAREKET.EVRAK_NO,
  ISLEM_YERI       TYPE OF COLUMN KASA_HAREKET.ISLEM_YERI,
  ACIKLAMA         TYPE OF COLUMN KASA_HAREKET.ACIKLAMA,
  GELIR            TYPE OF COLUMN KASA_HAREKET.GELIR,
  GIDER            TYPE OF COLUMN KASA_HAREKET.GIDER,
  GELIR_GIDER      TYPE OF COLUMN KASA_HAREKET.GELIR_GIDER,
  BAKIYE           NUMERIC(18,6),
  GIRIS_USER       TYPE OF COLUMN KASA_HAREKET.GIRIS_USER,
  GIRIS_TARIH      TYPE OF COLUMN KASA_HAREKET.GIRIS_TARIH,
  GUNCELEME_USER   TYPE OF COLUMN KASA_HAREKET.GUNCELEME_USER,
  GUNCELLEME_TARIH TYPE OF COLUMN KASA_HAREKET.GUNCELLEME_TARIH,
  NOTLAR           TYPE OF COLUMN KASA_HAREKET.NOTLAR
)
AS
BEGIN
  SELECT COALESCE(SUM(COALESCE(GELIR, 0) - COALESCE(GIDER, 0)), 0)
    FROM KASA_HAREKET
   WHERE TARIH < :ILK_TARIH OR TARIH IS NULL
    INTO :BAKIYE;

  ID = NULL;
  TARIH = ILK_TARIH;
  EVRAK_NO = '';
  ISLEM_YERI = NULL;
  ACIKLAMA = 'DEVİR';
  GELIR = 0;
  GIDER = 0;
  GELIR_GIDER = NULL;
  SUSPEND;

  FOR SELECT ID, TARIH, EVRAK_NO, ISLEM_YERI, ACIKLAMA, GELIR, GIDER, GELIR_GIDER,
             GIRIS_USER, GIRIS_TARIH, GUNCELEME_USER, GUNCELLEME_TARIH, NOTLAR
        FROM KASA_HAREKET
       WHERE TARIH BETWEEN :ILK_TARIH AND :SON_TARIH
       ORDER BY TARIH, ID
        INTO :ID, :TARIH, :EVRAK_NO, :ISLEM_YERI, :ACIKLAMA, :GELIR, :GIDER, :GELIR_GIDER,
             :GIRIS_USER, :GIRIS_TARIH, :GUNCELEME_USER, :GUNCELLEME_TARIH, :NOTLAR
  DO
  BEGIN
    BAKIYE = BAKIYE + COALESCE(GELIR, 0) - COALESCE(GIDER, 0);
    SUSPEND;
  END
END^

SET TERM ; ^

-- The settings row of a new company: money with 2 decimals, whole
-- quantities, and the receipt counter before its first number.
INSERT INTO TANIMLAR (ID, PARA_ONDALIK, MIKTAR_ONDALIK, FIS_NO)
VALUES (NEXT VALUE FOR GEN_TANIMLAR_ID, 2, 0, '000000');
