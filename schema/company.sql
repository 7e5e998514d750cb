/*
  Company database (FIRMA.FDB): the companies of the installation and the
  users, who may log in to any company.

  Run against a new, empty database whose default character set is WIN1254
  (vantiro-setup creates it so), in SQL dialect 3. Text columns name no
  character set and therefore take WIN1254.

  Every column except ID accepts nulls: the company and user forms post a
  new row first and fill it in afterwards.

  Text lengths: names and codes are generous, because the forms do not limit
  them. The masked telephone fields (TELEFON_2, GSM, GSM_NO) store
  "(999)000-0000", 13 characters; they get 20 so that a number typed
  elsewhere without the mask still fits. KULLANICI.SIFRE holds a salted
  password hash (about 100 characters), never the password itself.
  Flags are the texts 'True' and 'False'.
*/

CREATE SEQUENCE GEN_FIRMA_TANIM_ID;

CREATE TABLE FIRMA_TANIM (
  ID              INTEGER NOT NULL,
  FIRMA_KODU      VARCHAR(50),
  UNVANI          VARCHAR(250),
  ADRES_1         VARCHAR(250),
  ADRES_2         VARCHAR(250),
  POSTA_KODU      VARCHAR(20),
  ILCE            VARCHAR(100),
  IL              VARCHAR(100),
  TELEFON_1       VARCHAR(50),
  TELEFON_2       VARCHAR(20),
  FAKS            VARCHAR(50),
  GSM             VARCHAR(20),
  VERGI_DAIRESI   VARCHAR(100),
  VERGI_NO        VARCHAR(50),
  WEB_ADRESI      VARCHAR(250),
  EMAIL_ADRESI    VARCHAR(250),
  OZEL_ALAN_1     VARCHAR(250),
  OZEL_ALAN_2     VARCHAR(250),
  OZEL_ALAN_3     VARCHAR(250),
  OZEL_ALAN_4     VARCHAR(250),
  DATA_YOL        VARCHAR(250),
  NOTLAR          BLOB SUB_TYPE TEXT,
  FIRMA_LOGO      BLOB SUB_TYPE BINARY,
  CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

-- Users draw their keys from the company generator as well, so no user key
-- equals a company key.
CREATE TABLE KULLANICI (
  ID              INTEGER NOT NULL,
  KULLANICI_ADI   VARCHAR(100),
  SIFRE           VARCHAR(255),
  EKLE            VARCHAR(5),
  SIL             VARCHAR(5),
  DEGISTIR        VARCHAR(5),
  INCELE          VARCHAR(5),
  YONETICI        VARCHAR(5),
  ADI_SOYADI      VARCHAR(100),
  GOREVI          VARCHAR(100),
  DAHILI_NO       VARCHAR(20),
  GSM_NO          VARCHAR(20),
  TEKLIF_NO       VARCHAR(50),
  KASE            BLOB SUB_TYPE BINARY,
  EPOSTA          VARCHAR(250),
  TEL             VARCHAR(50),
  FAKS            VARCHAR(50),
  CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);

-- One login per name whatever the letter case: the user list refuses a
-- second one before it writes, and this keeps two workstations from both
-- getting past that check at once.
CREATE UNIQUE INDEX UQ_KULLANICI_ADI ON KULLANICI COMPUTED BY (UPPER(KULLANICI_ADI));
