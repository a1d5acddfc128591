-- An order is only what its sender may send. The order service reads orders
-- and their PDFs with the service role and takes them at their word, so a row
-- must not arrive already "done" or "paid", nor name another studio's PDF.

-- Order PDFs live under "<user id>/<file name>", as studio files do: only that
-- user drops off there, so a PDF in a studio's folder is always its own.
-- Nobody may read the bucket, which is why the rows below check the folder
-- rather than look the object up.
drop policy "kestova incoming orders: signed-in users drop off" on storage.objects;
create policy "kestova incoming orders: sender drops off in her folder" on storage.objects
  for insert to authenticated
  with check (bucket_id = 'incoming-orders' and owner_id = (select auth.uid()::text)
              and (storage.foldername(name))[1] = (select auth.uid()::text));

-- A sent order is "pending" (the column's default when left out), and its
-- pdf_path, when given, is "incoming-orders/<the sender's id>/<one file name>".
alter policy "incoming_orders: signed-in users send their own" on public.incoming_orders
  with check (
    owner_id = (select auth.uid())
    and status = 'pending'
    and (pdf_path is null
         or (pdf_path ~ ('^incoming-orders/' || (select auth.uid()::text) || '/[^/]+$')
             and split_part(pdf_path, '/', 3) not in ('.', '..'))));
