-- The trade item number of a product, as its box labels carry it in GS1-128
-- under AI (01): a GTIN-14, its check digit included. A product weighed box
-- by box is a variable measure item, whose GTIN starts with the indicator
-- digit 9; the net weight (3103) may only travel with such a GTIN. Products
-- without one print no trade item symbol.
ALTER TABLE zeran_ven.produto
    ADD COLUMN gtin varchar(14) CHECK (gtin ~ '^[0-9]{14}$');
COMMENT ON COLUMN zeran_ven.produto.gtin IS 'GTIN-14 printed under AI (01); indicator digit 9 for variable measure';
